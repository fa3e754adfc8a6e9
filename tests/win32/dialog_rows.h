// What the dialog tests share: a row of a dialog's controls with the key it changes, and the
// keys of a Lumio.ini read back.
#pragma once

#include <map>
#include <sstream>
#include <string>

namespace lumio {

enum class Control { CheckBox, Edit };

struct Row {
  int id;  // the control's id in its dialog
  Control kind;
  const char* key;
  const char* typed;  // for an edit: the new text
};

// key -> value of every line of the file that has an "=".
inline std::map<std::string, std::string> KeysOf(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

}  // namespace lumio
