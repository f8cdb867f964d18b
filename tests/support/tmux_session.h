#pragma once
// The real terminal in tests: a tmux server of its own (its own socket file) with one session whose
// pane runs a shell command, driven the way a user drives it (keys by tmux's names, typed text)
// and read back as text. The server goes with the object, so a failed test leaves nothing running.
//
// Every wait polls with a generous bound, so a slow machine is never a failure; a wait for a text
// gives up at once when the pane's program has ended.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quentaro::test_support {

class TmuxSession {
 public:
  static constexpr std::chrono::seconds kPatience{30};
  static constexpr std::chrono::milliseconds kPollStep{20};

  // Whether tmux can be run at all; the tests that need it skip themselves otherwise.
  static bool Installed();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts the session: a pane of columns x rows that runs command (a shell command line).
  bool Start(const std::string& command, int columns = 80, int rows = 25);

  // A tmux command on this server; its exit status. out receives its standard output.
  int Tmux(std::vector<std::string> arguments, std::string* out = nullptr) const;

  // Keys by tmux's names, several separated by blanks ("Down Down Enter"); a word that names no
  // key is sent as the characters it holds.
  bool Keys(const std::string& keys);
  // The arguments of send-keys after the target, as they stand ({"-l", "é"}, {"-H", "1b"}).
  bool Send(const std::vector<std::string>& arguments);
  // Text typed as it stands, blanks included.
  bool Type(const std::string& text);
  bool Resize(int columns, int rows);

  // What the pane shows, one line of text per row.
  std::string Pane() const;
  std::vector<std::string> PaneRows() const;
  // A format of tmux's about the pane ("#{alternate_on}"), without its line end.
  std::string Ask(const std::string& format) const;
  // Whether the session is still there: its pane's command has not ended.
  bool Running() const;

  // Waits until the pane shows text; false when it never did or the pane's command ended.
  bool WaitFor(const std::string& text) const;
  // Waits until the pane's command has ended; false when it is still running.
  bool WaitForEnd() const;
  // Polls until ready() holds; false when the patience ran out.
  static bool WaitUntil(const std::function<bool()>& ready);

 private:
  std::string socket_;  // the server's socket, a path of its own in the temporary directory
};

}  // namespace quentaro::test_support
