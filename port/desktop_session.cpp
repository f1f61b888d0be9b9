#include "port/desktop_session.h"

#include <memory>
#include <utility>

#include "port/outputs/dynasties.h"
#include "port/outputs/file_at_end.h"
#include "port/outputs/lineage_file.h"
#include "port/outputs/output_files.h"
#include "port/outputs/recording.h"
#include "port/outputs/run_statistics.h"
#include "port/outputs/screenshot.h"
#include "port/outputs/zotling_rows.h"
#include "port/states/state_keeping.h"

namespace zot {

namespace {
// The outputs of the options, in the order they are written when the run ends. A new
// output is one class, and one line here.
void AddOutputs(Session& session, const Options& options, const Program& program) {
  const auto atEnd = [&session](const std::string& path, FileAtEnd::Writer write) {
    if (!path.empty()) session.AddOutput(std::make_unique<FileAtEnd>(path, std::move(write)));
  };
  atEnd(options.screenshot, WriteScreenshot);
  atEnd(options.text, [](const std::string& path, std::string& error) {
    return WriteFileAtomically(path, TextScreenAsUtf8(), error);
  });
  atEnd(options.dump, [&session](const std::string& path, std::string& error) {
    return WriteFileAtomically(path, session.DumpText(), error);
  });
  atEnd(options.saveReplay, [&session](const std::string& path, std::string& error) {
    return WriteFileAtomically(path, FormatReplay(session.SavedReplay()), error);
  });
  if (!options.saveState.empty()) {
    session.AddOutput(std::make_unique<KeptState>(options.saveState, program.keepState));
  }
  if (!options.record.empty()) {
    session.AddOutput(std::make_unique<Recording>(options.record, options.recordEvery));
  }
  if (!options.stats.empty() || !options.plot.empty()) {
    session.AddOutput(std::make_unique<RunStatistics>(options.stats, options.plot));
  }
  if (!options.lineage.empty()) session.AddOutput(std::make_unique<LineageFile>(options.lineage));
  if (!options.dynasties.empty()) session.AddOutput(std::make_unique<Dynasties>(options.dynasties));
  if (!options.zotlings.empty()) {
    session.AddOutput(std::make_unique<ZotlingRows>(options.zotlings, options.zotlingsEvery));
  }
}
}  // namespace

int RunSession(const Options& options, const Program& program) {
  // The lambda holds copies of the two options it needs. Only the window can fail and fill in
  // error.
  Session session(options, program,
                  [headless = options.headless, settings = options.window](std::string& error) {
                    return headless ? MakeHeadlessDisplay() : MakeWindowDisplay(settings, error);
                  });
  AddOutputs(session, options, program);
  if (!options.headless) session.KeepZotlingBook();  // the window's inspector follows its numbers
  return session.Run();
}

}  // namespace zot
