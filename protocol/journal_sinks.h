// Where the journal's record lines go: the program's local journal and the suite's shared
// journal, behind one interface.
#pragma once

#include "protocol/journal_settings.h"

#include <cstdint>
#include <string>

namespace std32 {

// A record is written with Prepare and WriteLine alone: the record write calls neither Lock nor
// Unlock, and nothing else in the library does. They are the interface's operations, for a
// writer that would hold the shared journal's lock file across several writes; Unlock of the
// shared sink removes that file.
class PrtSink {
  public:
    virtual ~PrtSink() = default;
    virtual bool Lock() = 0;
    // Brings the sink up to date before a line is written.
    virtual bool Prepare() = 0;
    virtual bool WriteLine(const std::string& line) = 0;
    virtual bool Unlock() = 0;
    virtual std::int32_t SinkKind() const = 0;
};

// The shared journal named by Path in section Options of protocol.ini.
class PrtSharedSink : public PrtSink {
  public:
    // profilePath is the file of protocol.ini, which tells when Path may have changed.
    explicit PrtSharedSink(std::string profilePath) : settings_(std::move(profilePath)) {}
    bool Lock() override { return true; }
    // Reads Path again when protocol.ini may have changed, so that a changed setting takes
    // effect with the next record.
    bool Prepare() override;
    bool WriteLine(const std::string& line) override;
    bool Unlock() override;
    std::int32_t SinkKind() const override { return 1; }
    // Whether the last Prepare read the settings again: the journal's other readers of
    // protocol.ini follow it rather than look at the file once more for each record.
    bool settingsReread() const { return reread_; }

  private:
    std::string path_;
    SettingsWatch settings_;
    bool reread_ = false;
};

// The local sink's write, for the journal object that is the local sink: appends the line to
// the program's own journal at path. False when path is empty or the line was not written.
bool appendToLocalJournal(const std::string& path, const std::string& line);

} // namespace std32
