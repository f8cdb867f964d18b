// The message compiler is being built.
int main() { return 0; }
