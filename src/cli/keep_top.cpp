// Names the folder below the output folder that holds each folder operand's outputs under
// --keep-top, and refuses two operands that would keep the same name.
#include "cli/keep_top.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "cli/messages.h"
#include "platform/catalogue.h"
#include "platform/path_split.h"
#include "platform/utf8_path.h"

std::string kept_folder_name(const std::string& folder) {
  std::string name = folder;
  const size_t keep = path_split::drive_length(name) + 1;
  while (name.size() > keep && path_split::is_separator(name.back())) name.pop_back();
  const std::string_view last = path_split::name_part(name);
  if (!last.empty() && last != "." && last != "..") return std::string(last);
  // "." and ".." name a folder by where it stands: its name is the last one of its whole
  // path, made without asking the file system anything but the current folder.
  std::error_code ec;
  std::filesystem::path whole = std::filesystem::absolute(utf8_path::to_path(folder), ec);
  if (ec) return {};
  whole = whole.lexically_normal();
  while (whole.filename().empty() && whole.has_relative_path()) whole = whole.parent_path();
  return utf8_path::to_utf8(whole.filename());
}

bool keep_top_names(const char* command, const std::vector<const char*>& operands,
                    std::vector<std::string>* names) {
  names->assign(operands.size(), {});
  std::map<std::string, size_t> holder;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (!names_folder(operands[i])) continue;
    std::string& name = (*names)[i] = kept_folder_name(operands[i]);
    if (name.empty()) {
      complain(command,
               catalogue::text("--keep-top: '%s' has no name of its own to keep; name "
                               "the folders within it instead; nothing was written"),
               operands[i]);
      return false;
    }
    const auto [at, fresh] = holder.emplace(name, i);
    if (!fresh) {
      complain(command,
               catalogue::text("--keep-top: '%s' and '%s' would both keep the name "
                               "'%s' below the output folder; nothing was written"),
               operands[at->second], operands[i], name.c_str());
      return false;
    }
  }
  return true;
}

std::string output_relative(const CollectionEntry& entry, const std::vector<std::string>& names) {
  if (!entry.from_folder || entry.operand >= names.size() || names[entry.operand].empty())
    return entry.relative;
  return names[entry.operand] + "/" + entry.relative;
}
