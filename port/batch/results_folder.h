#pragma once
// A batch's results folder: batch.json (the settings every run in it shares), runs/ with
// one file a finished run, work/ for the runs going on, and the tables and report made
// from every finished run. Every file is written whole under a temporary name and renamed.
#include <optional>
#include <string>
#include <vector>

#include "port/batch/run_result.h"

namespace zot {

class ResultsFolder {
 public:
  explicit ResultsFolder(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // Makes the folder for runs of these settings. Refused, with a message, when it cannot be
  // made or holds runs of other settings; Unwritten when its batch.json could not be written.
  enum class Readiness { Ready, Refused, Unwritten };
  Readiness Prepare(const BatchSettings& settings, std::string& error) const;
  // The settings of a folder's runs, or nullopt (with a message) when it holds none.
  std::optional<BatchSettings> Settings(std::string& error) const;

  std::string RunFile(const RunKey& key) const;
  std::string ReportFile() const;
  // The batch's own files: batch.json, the tables and the report.
  std::vector<std::string> OwnFiles() const;
  std::string WorkFile(const RunKey& key, const std::string& ending) const;
  bool Finished(const RunKey& key, const BatchSettings& settings) const;
  bool Keep(const RunResult& result, std::string& error) const;
  // Every finished run, by mode, variant and seed; files that are not runs are named in
  // problems.
  std::vector<RunResult> Runs(std::vector<std::string>& problems) const;
  // runs.csv, population.csv and report.svg of these runs, all made with settings.
  bool WriteTables(const BatchSettings& settings, const std::vector<RunResult>& runs,
                   std::string& error) const;

 private:
  std::string SettingsFile() const;
  std::string RunsTable() const;
  std::string PopulationTable() const;

  std::string path_;
};

}  // namespace zot
