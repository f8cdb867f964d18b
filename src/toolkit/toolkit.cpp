// The screen toolkit is being built.
