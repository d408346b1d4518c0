// Every message, name and setting that the game's code looks up with
// literal texts must exist in the shipped files, so that a missing text is
// caught here and not by a player who sees a bare key.
//
// How it works: every C++ source and header under the game's source
// directories (kSourceDirs) is cut into tokens -- comments dropped, string
// literals decoded, adjacent literals joined, character literals skipped --
// and every call of a lookup routine named in kLookups is parsed into its
// arguments. When the arguments that form the label are all literal texts,
// the label is looked up with the real routine against the shipped files
// in data/, and a miss (the routine's "not found" log line) fails the test
// with the file and line of the call. The forms with a flag argument
// (I18N_MsgString(section, key, flag)) are checked as if the flag were
// true. Calls whose label is computed at run time cannot be checked and are
// passed over; so are the test sources, which look up missing texts on
// purpose.
//
// The front-ends' MsgString(key) is checked against "GameData\messages.txt"
// the same way (a missing key there shows the player an empty text).
// So are the rule units' own message lists: DamageString(key) against
// "GameData\damage.txt", AbilityMessage(key) against "GameData\ability.txt"
// and FX(key) against "GameData\effects.txt" (a missing key there, too,
// leaves a gap in the line the player reads).
//
// To check a new lookup routine, add a row to kLookups: its name, how many
// leading arguments form the label, and a function that looks the label up
// in the shipped files. Routines that fall back silently to a text the
// caller gives (I18N_Name_WithDefault) need no row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/i18nmsg.h"
#include "core/base/vrenns_base.h"
#include "tests/base/log_capture.h"
#include "tests/support/testsupport.h"

namespace fs = std::filesystem;

namespace {

const char* const kSourceDirs[] = {"core", "rules", "world", "script", "game", "frontend", "platform"};

struct Token {
  enum Kind { Ident, String, Punct } kind;
  std::string text;
  int line;
};

// Decodes the body of an ordinary string literal (between the quotes).
std::string Unescape(const std::string& body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      out.push_back(body[i]);
      continue;
    }
    const char c = body[++i];
    switch (c) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '0': out.push_back('\0'); break;
      case 'x': {
        int v = 0;
        while (i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1]))) {
          const char h = body[++i];
          v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::toupper(h) - 'A' + 10));
        }
        out.push_back(static_cast<char>(v));
        break;
      }
      default: out.push_back(c); break;  // \" \\ \' \?
    }
  }
  return out;
}

// Cuts C++ source into identifiers, string literals and punctuation.
std::vector<Token> Tokenize(const std::string& src) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  const std::size_t n = src.size();
  auto count_lines = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < n; ++k) line += src[k] == '\n';
  };
  while (i < n) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      const std::size_t end = src.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? n : end + 2;
      count_lines(i, stop);
      i = stop;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '_')) ++j;
      const std::string word = src.substr(i, j - i);
      // String prefixes (u8, L, u, U) and raw strings.
      const bool prefix = word == "u8" || word == "L" || word == "u" || word == "U";
      const bool raw = word == "R" || word == "u8R" || word == "LR" || word == "uR" || word == "UR";
      if (j < n && src[j] == '"' && raw) {
        const std::size_t open = src.find('(', j);
        const std::string delim = ")" + src.substr(j + 1, open - j - 1) + "\"";
        const std::size_t close = src.find(delim, open);
        const std::size_t stop = close == std::string::npos ? n : close + delim.size();
        tokens.push_back({Token::String, src.substr(open + 1, close - open - 1), line});
        count_lines(i, stop);
        i = stop;
      } else if (j < n && src[j] == '"' && prefix) {
        i = j;  // the literal itself is read next
      } else {
        tokens.push_back({Token::Ident, word, line});
        i = j;
      }
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // Numbers, with digit separators (1'000) kept inside.
      std::size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '.' ||
                       (src[j] == '\'' && j + 1 < n && std::isalnum(static_cast<unsigned char>(src[j + 1])))))
        ++j;
      tokens.push_back({Token::Punct, src.substr(i, j - i), line});
      i = j;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < n && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      if (c == '"') {
        const std::string body = src.substr(i + 1, (j < n ? j : n) - i - 1);
        // Adjacent literals are one text.
        if (!tokens.empty() && tokens.back().kind == Token::String) {
          tokens.back().text += Unescape(body);
        } else {
          tokens.push_back({Token::String, Unescape(body), line});
        }
      } else {
        tokens.push_back({Token::Punct, "'", line});
      }
      i = j < n ? j + 1 : n;
    } else {
      tokens.push_back({Token::Punct, std::string(1, c), line});
      ++i;
    }
  }
  return tokens;
}

struct Call {
  std::string routine;
  std::vector<std::string> literals;  // the leading literal arguments
  std::size_t args = 0;
  int line = 0;
};

// Every call of one of the routines: the literal texts among its leading
// arguments (an argument counts only when it is one literal text alone).
std::vector<Call> FindCalls(const std::vector<Token>& tokens, const std::set<std::string>& routines) {
  std::vector<Call> calls;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != Token::Ident || !routines.count(tokens[i].text)) continue;
    if (tokens[i + 1].text != "(") continue;
    Call call{tokens[i].text, {}, 0, tokens[i].line};
    int depth = 0;
    std::vector<Token> arg;
    bool leading = true;
    for (std::size_t k = i + 1; k < tokens.size(); ++k) {
      const std::string& t = tokens[k].text;
      const bool punct = tokens[k].kind == Token::Punct;
      if (punct && (t == "(" || t == "[" || t == "{")) {
        if (depth++ == 0) continue;
      } else if (punct && (t == ")" || t == "]" || t == "}")) {
        if (--depth == 0) {
          if (!arg.empty()) ++call.args;
          if (leading && arg.size() == 1 && arg[0].kind == Token::String) call.literals.push_back(arg[0].text);
          break;
        }
      } else if (punct && t == "," && depth == 1) {
        ++call.args;
        if (leading && arg.size() == 1 && arg[0].kind == Token::String) {
          call.literals.push_back(arg[0].text);
        } else {
          leading = false;
        }
        arg.clear();
        continue;
      }
      arg.push_back(tokens[k]);
    }
    calls.push_back(call);
  }
  return calls;
}

// The front-ends' own message file, "GameData\messages.txt", read by their
// MsgString(key); loaded while the shipped data is in use.
SAttPtr g_front_end_messages = nullptr;

// The rule units' message lists, loaded the same way.
SAttPtr g_damage_strings = nullptr;
SAttPtr g_ability_messages = nullptr;
SAttPtr g_effects_messages = nullptr;

// A key of one of the plain message lists: empty when it has a text.
std::string ListMiss(SAttPtr list, const char* routine, const char* file, const std::string& key) {
  if (!SAttValue(list, key).empty()) return std::string();
  return std::string(routine) + ": \"" + key + "\" is not in " + file + "\n";
}

// Runs one I18N lookup and gives its log lines (its "not found" line on a
// miss), empty when the text was found.
std::string LoggedMiss(const std::function<void()>& lookup) {
  LogCapture log;
  lookup();
  std::string out;
  for (const std::string& line : log.Messages()) out += line + "\n";
  return out;
}

struct Lookup {
  const char* routine;
  // How many leading literal arguments form the label, by argument count.
  std::function<std::size_t(std::size_t args)> label_args;
  // Looks the label up in the shipped files: empty when found, else what is
  // missing.
  std::function<std::string(const std::vector<std::string>& literals)> look_up;
};

const std::vector<Lookup>& Lookups() {
  static const std::vector<Lookup> kLookups = {
      {"I18N_MsgString", [](std::size_t args) { return args == 1 ? 1u : 2u; },
       [](const std::vector<std::string>& l) {
         return LoggedMiss([&] {
           if (l.size() == 1) {
             I18N_MsgString(l[0]);
           } else {
             I18N_MsgString(l[0], l[1]);
           }
         });
       }},
      {"I18N_Name", [](std::size_t args) { return args == 1 ? 1u : 2u; },
       [](const std::vector<std::string>& l) {
         return LoggedMiss([&] {
           if (l.size() == 1) {
             I18N_Name(l[0]);
           } else {
             I18N_Name(l[0], l[1]);
           }
         });
       }},
      {"I18N_Settings", [](std::size_t) { return 1u; },
       [](const std::vector<std::string>& l) { return LoggedMiss([&] { I18N_Settings(l[0], ""); }); }},
      // The front-ends' MsgString gives an empty text for a missing key.
      {"MsgString", [](std::size_t) { return 1u; },
       [](const std::vector<std::string>& l) {
         if (!SAttValue(g_front_end_messages, l[0]).empty()) return std::string();
         return "MsgString: \"" + l[0] + "\" is not in GameData\\messages.txt\n";
       }},
      {"DamageString", [](std::size_t) { return 1u; },
       [](const std::vector<std::string>& l) {
         return ListMiss(g_damage_strings, "DamageString", "GameData\\damage.txt", l[0]);
       }},
      {"AbilityMessage", [](std::size_t) { return 1u; },
       [](const std::vector<std::string>& l) {
         return ListMiss(g_ability_messages, "AbilityMessage", "GameData\\ability.txt", l[0]);
       }},
      {"FX", [](std::size_t) { return 1u; },
       [](const std::vector<std::string>& l) {
         return ListMiss(g_effects_messages, "FX", "GameData\\effects.txt", l[0]);
       }},
  };
  return kLookups;
}

struct Found {
  std::string where;  // file:line
  std::string routine;
  std::vector<std::string> label;
};

fs::path SourceRoot() { return fs::path(testsupport::DataPath("")).parent_path().parent_path(); }

std::vector<Found> LiteralLookupsInSources() {
  std::set<std::string> routines;
  for (const Lookup& l : Lookups()) routines.insert(l.routine);
  std::vector<Found> found;
  const fs::path root = SourceRoot();
  for (const char* dir : kSourceDirs) {
    if (!fs::is_directory(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc" && ext != ".inc") continue;
      const std::string text = testsupport::ReadFile(entry.path().string());
      for (const Call& call : FindCalls(Tokenize(text), routines)) {
        for (const Lookup& l : Lookups()) {
          if (call.routine != l.routine) continue;
          const std::size_t need = l.label_args(call.args);
          if (call.literals.size() < need) continue;  // label made at run time
          found.push_back({fs::relative(entry.path(), root).string() + ":" + std::to_string(call.line),
                           call.routine,
                           std::vector<std::string>(call.literals.begin(), call.literals.begin() + need)});
        }
      }
    }
  }
  return found;
}

// Runs the lookups in the shipped data directory.
class ShippedData {
public:
  ShippedData() : old_(fs::current_path()) {
    fs::current_path(testsupport::DataPath(""));
    InitI18nMsg();
    g_front_end_messages = LoadStringList(STANDARD_MESSAGE_FILE);
    g_damage_strings = LoadStringList(DAMAGE_STRINGS_FILE);
    g_ability_messages = LoadStringList(ABILITY_MESSAGE_FILE);
    g_effects_messages = LoadStringList(EFFECTS_MESSAGE_FILE);
  }
  ~ShippedData() {
    DisposeSAtt(g_effects_messages);
    DisposeSAtt(g_ability_messages);
    DisposeSAtt(g_damage_strings);
    DisposeSAtt(g_front_end_messages);
    DoneI18nMsg();
    fs::current_path(old_);
  }

private:
  fs::path old_;
};

}  // namespace

TEST(LiteralLookupScan, FindsCallsTheWayTheCodeWritesThem) {
  const std::string src = R"src(
    // I18N_MsgString("commented", "out")
    /* I18N_MsgString("block", "comment") */
    x = I18N_MsgString("Sec", "Key");
    y = I18N_MsgString(
        "Multi" "Line",
        "Joined");
    z = I18N_MsgString("Only");
    w = I18N_MsgString("Sec", key);
    v = I18N_MsgString(section, "Key");
    q = I18N_MsgString("Esc\"aped", "Tab\tKey", true);
    c = '"'; d = I18N_Name("Skill", "Mecha Gunnery");
    r = I18N_Settings(R"(RAW)", BStr(n));
    s = ReplaceHash(I18N_MsgString("Outer", "Hash"), Name(I18N_Name("Inner")));
    std::string I18N_MsgString(const std::string& CategoryLabel, const std::string& MsgLabel);
  )src";
  std::set<std::string> routines = {"I18N_MsgString", "I18N_Name", "I18N_Settings"};
  std::vector<std::string> got;
  for (const Call& c : FindCalls(Tokenize(src), routines)) {
    std::string s = c.routine + "/" + std::to_string(c.args) + "@" + std::to_string(c.line);
    for (const std::string& l : c.literals) s += "|" + l;
    got.push_back(s);
  }
  const std::vector<std::string> want = {
      "I18N_MsgString/2@4|Sec|Key",
      "I18N_MsgString/2@5|MultiLine|Joined",
      "I18N_MsgString/1@8|Only",
      "I18N_MsgString/2@9|Sec",
      "I18N_MsgString/2@10",
      "I18N_MsgString/3@11|Esc\"aped|Tab\tKey",
      "I18N_Name/2@12|Skill|Mecha Gunnery",
      "I18N_Settings/2@13|RAW",
      "I18N_MsgString/2@14|Outer|Hash",
      "I18N_Name/1@14|Inner",
      "I18N_MsgString/2@15",
  };
  EXPECT_EQ(got, want);
}

TEST(LiteralLookupScan, EveryLiteralLookupIsInTheShippedFiles) {
  const std::vector<Found> found = LiteralLookupsInSources();
  // The scan must see the start-up lookups of the interface defaults; if it
  // does not, it is not reading the sources at all.
  bool saw_defaults = false;
  for (const Found& f : found) {
    saw_defaults = saw_defaults || (f.label.size() == 2 && f.label[0] == "ui4qm" && f.label[1] == "BVTypeName1");
  }
  ASSERT_TRUE(saw_defaults) << "no literal lookups found under " << SourceRoot();

  ShippedData data;
  std::string missing;
  for (const Found& f : found) {
    for (const Lookup& l : Lookups()) {
      if (f.routine != l.routine) continue;
      const std::string miss = l.look_up(f.label);
      if (!miss.empty()) missing += f.where + ": " + miss;
    }
  }
  EXPECT_EQ(missing, "") << "add these texts to data/GameData (messages to I18N_messages.txt, "
                            "names to I18N_name.txt, settings to I18N_settings.txt, the "
                            "front-ends' texts to messages.txt, the rule units' words to "
                            "damage.txt, ability.txt and effects.txt)";
}
