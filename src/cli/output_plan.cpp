// Places every output of a folder command below its output folder before anything is
// written, and opens each one's folder again when it is written.
#include "cli/output_plan.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "cli/messages.h"
#include "platform/utf8_path.h"

// `top` stays -1 until plan_outputs has opened the output folder, so a plan that failed earlier
// closes nothing. Copying is deleted in the header, so the descriptor is closed once.
OutputPlan::~OutputPlan() {
  if (top >= 0) ::close(top);
}

bool plan_outputs(const char* command, const char* doing, const std::string& outdir,
                  const std::vector<CollectionEntry>& entries,
                  const std::vector<std::string>& outputs, OutputPlan* plan) {
  // Maps each output name to the index of the first entry that claims it. emplace leaves an
  // existing key alone, so when `fresh` is false `at->second` is still that earlier entry, and the
  // message can name both inputs. This runs before the folder is made, so a clash leaves the disk
  // untouched.
  std::map<std::string, size_t> writer_of;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].fault.empty()) continue;
    const auto [at, fresh] = writer_of.emplace(outputs[i], i);
    if (!fresh) {
      // Two folders given hold the same names: each folder's pictures go into OUTDIR itself.
      const bool same_inner = entries[at->second].from_folder && entries[i].from_folder &&
                              entries[at->second].relative == entries[i].relative;
      complain(command, "'%s' and '%s' would both be written to '%s'; nothing was written%s",
               entries[at->second].path.c_str(), entries[i].path.c_str(), outputs[i].c_str(),
               same_inner ? " (the pictures of each folder named go into OUTDIR itself: "
                            "--keep-top puts each folder's below a folder of its name; or "
                            "give each folder its own -d, or name the folder that holds them)"
                          : "");
      return false;
    }
  }
  // The output folder itself is the user's to name, links and all; below it nothing is
  // followed.
  std::error_code ec;
  std::filesystem::create_directories(utf8_path::to_path(outdir), ec);
  if (ec) {
    complain(command, "cannot make the folder %s: %s", outdir.c_str(), ec.message().c_str());
    return false;
  }
  // If access fails, `top` keeps its -1 and errno still holds the cause for the message below.
  if (::access(outdir.c_str(), W_OK | X_OK) == 0) plan->top = out::open_folder(outdir);
  if (plan->top < 0) {
    complain(command, "cannot write into %s: %s", outdir.c_str(), std::strerror(errno));
    return false;
  }
  // The identities of all readable inputs are gathered before any output is placed, because the
  // output of one entry may be the input of a later one.
  std::set<std::pair<uint64_t, uint64_t>> inputs_seen;
  for (const CollectionEntry& e : entries) {
    uint64_t dev = 0, ino = 0;
    if (e.fault.empty() && file_identity(e.path, &dev, &ino)) inputs_seen.insert({dev, ino});
  }
  // Sized by entries, not by outputs planned, so that one index serves all the vectors; an entry
  // with a fault keeps empty values.
  plan->refusals.assign(entries.size(), {});
  plan->relatives.assign(entries.size(), {});
  plan->places.assign(entries.size(), {});
  std::map<std::tuple<uint64_t, uint64_t, std::string>, size_t> landing;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].fault.empty()) continue;
    // Cuts outdir and its separator off: with "out" and "out/a/b.png" it drops 3 + 1 characters,
    // with "out/" it drops 4 + 0, and both leave "a/b.png". Each output must therefore begin with
    // outdir exactly as spelled.
    const std::string& relative = plan->relatives[i] =
        outputs[i].substr(outdir.size() + (outdir.back() == '/' ? 0 : 1));
    OutputPlace& place = plan->places[i];
    std::string why;
    if (!place_output(plan->top, relative, &place, &why)) {
      plan->refusals[i] =
          "cannot write " + outputs[i] + ": " + why + " (for " + entries[i].path + ")";
      continue;
    }
    if (place.exists && inputs_seen.count({place.dev, place.ino})) {
      plan->refusals[i] = outputs[i] + " is a picture being " + doing +
                          "; it is never overwritten (nothing is written for " + entries[i].path +
                          ")";
      continue;
    }
    // The key is the folder's identity with the name in it, so two differently spelled paths that
    // reach one folder meet here. Outputs refused above never get this far and claim no place.
    const auto [at, fresh] =
        landing.emplace(std::make_tuple(place.folder_dev, place.folder_ino, place.name), i);
    if (!fresh) {
      const size_t first = at->second;
      const std::string both = entries[first].path + " and " + entries[i].path +
                               " would both be written to one file, " + outputs[first] +
                               " (also named " + outputs[i] + "); neither is written";
      // The first claimant stays in the map after it is refused, so a third output landing there
      // is refused too, and the first one's text then names the third.
      plan->refusals[first] = plan->refusals[i] = both;
    }
  }
  return true;
}

bool planned_up_to_date(const OutputPlan& plan, size_t i, const std::string& input) {
  return plan.refusals[i].empty() && placed_not_older(plan.places[i], input);
}

out::FolderEntry open_planned(const OutputPlan& plan, size_t i, const std::string& output,
                              const std::string& input, std::string* why) {
  if (!plan.refusals[i].empty()) {
    *why = plan.refusals[i];
    return {-1, plan.places[i].name, output};
  }
  std::string cause;
  // The walk starts again from the held `top` by the relative path, so the text of outdir is not
  // resolved a second time.
  const int folder = open_placed_folder(plan.top, plan.relatives[i], plan.places[i], &cause);
  if (folder < 0) *why = "cannot write " + output + ": " + cause + " (for " + input + ")";
  return {folder, plan.places[i].name, output};
}
