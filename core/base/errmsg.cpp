#include "core/base/errmsg.h"

#include <cstdlib>
#include <utility>

#include "core/base/program.h"
#include "platform/console.h"
#include "platform/files.h"

const char* const LOGFILE = "debug.log";
bool FP_Ready = false;

namespace {
std::FILE* FP = nullptr;
LogLineProc g_line_proc = nullptr;

void WriteTo(std::FILE* f, const std::string& msg) {
  std::fwrite(msg.data(), 1, msg.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

// Writes one line where the configuration sends it. True when the line went
// to standard error, where an error box would only repeat it.
bool WriteLogLine(const std::string& msg) {
  plat::DebuggerOutput(msg);
  if (Build_Debug) {
    if (FP_Ready) {
      std::fwrite(msg.data(), 1, msg.size(), FP);
      std::fputc('\n', FP);
      // The log must never stop the game: a log that cannot be written is
      // closed and further lines go where they went before it was opened.
      if (std::fflush(FP) != 0 || std::ferror(FP)) {
        std::fclose(FP);
        FP = nullptr;
        FP_Ready = false;
      }
      return false;
    }
  }
  if (g_line_proc) {
    g_line_proc(msg);
    return false;
  }
  if (!Build_Debug && IsWindowedProgram()) {
    plat::InitializeConsole();
    WriteTo(stderr, msg);
    return true;
  }
  WriteTo(stdout, msg);
  return false;
}
}  // namespace

void SetLogLineProc(LogLineProc proc) { g_line_proc = proc; }

std::string EscapeLogText(const std::string& msg) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(msg.size());
  for (char ch : msg) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void ErrorMessage_Fork(const std::string& msg) { WriteLogLine(EscapeLogText(msg)); }

void FatalMessage(const std::string& msg) {
  ErrorMessage_Fork(msg);
  std::abort();
}

void ErrorMessage(const std::string& raw) {
  const std::string msg = EscapeLogText(raw);
  bool on_stderr = WriteLogLine(msg);
  if (!IsWindowedProgram()) return;
  // Until a front-end can draw the box, standard error stands in for it.
  if (on_stderr && !plat::GetErrorBoxProc()) return;
  plat::ShowErrorBox("ERROR", msg);
}

namespace {
FileProblemCap* g_caps = nullptr;
}

FileProblemCap::FileProblemCap(std::string file) : file_(std::move(file)), outer_(g_caps) { g_caps = this; }

FileProblemCap::~FileProblemCap() {
  // Caps end in the reverse order they began; this one is the innermost.
  g_caps = outer_;
  if (skipped_ > 0)
    ErrorMessage_Fork("NOTICE: " + file_ + ": " + std::to_string(skipped_) + " more problems skipped.");
}

void FileProblemMessage(const std::string& file, const std::string& line) {
  for (FileProblemCap* c = g_caps; c; c = c->outer_) {
    if (c->file_ != file) continue;
    if (c->reported_ >= FILE_PROBLEM_LIMIT) {
      ++c->skipped_;
      return;
    }
    ++c->reported_;
    break;
  }
  ErrorMessage_Fork(line);
}

namespace {
bool g_log_made_here = false;
}

void RelocateLogFile(const std::string& old_dir) {
  if (!FP_Ready) return;
  std::fclose(FP);
  FP = nullptr;
  FP_Ready = false;
  const std::string old_log = old_dir + "/" + LOGFILE;
  std::string lines;
  const bool moved_whole = g_log_made_here;
  if (moved_whole) {
    if (std::FILE* f = std::fopen(old_log.c_str(), "rb")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) lines.append(buf, n);
      std::fclose(f);
    }
  }
  g_log_made_here = !plat::FileExists(LOGFILE);
  FP = plat::OpenFile(LOGFILE, "a");
  if (!FP) return;
  FP_Ready = true;
  if (!lines.empty()) std::fwrite(lines.data(), 1, lines.size(), FP);
  std::fflush(FP);
  if (moved_whole) std::remove(old_log.c_str());
}

void InitErrmsg() {
  if (Build_Debug && !FP_Ready) {
    g_log_made_here = !plat::FileExists(LOGFILE);
    FP = plat::OpenFile(LOGFILE, "a");
    if (FP) FP_Ready = true;
  }
  if (Build_Debug) ErrorMessage_Fork("DEBUG: errmsg.pp");
}

void DoneErrmsg() {
  if (Build_Debug) ErrorMessage_Fork("DEBUG: errmsg.pp(finalization)");
  FP_Ready = false;
  if (FP) {
    std::fclose(FP);
    FP = nullptr;
  }
}
