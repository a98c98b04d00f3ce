/*
 * Sends a code image's records to the unit section by section over one UploadSequence. The send
 * choice picks the section types; each one present is queued as runs of contiguous records, and
 * the sender waits for the queue to drain before the next section. The progress name and total
 * follow the named sections, while unnamed sections keep the previous progress running.
 * SendCodeImageFile reads and unpacks the file and passes its records to SendCodeImage.
 */
#include "manager/codeupload.h"

#include "link/uploadsequence.h"
#include "manager/sessionupload.h"
#include "manager/sessionuploadmessages.h"

#include <QFile>

namespace corvane {

namespace {

struct Section {
    int type = 0;
    QString name;   // the progress text's name; empty: the previous one stays
    int total = 0;  // the progress total of a named section
    bool withCodeArea = false;
};

// The pointers point into records, so they stay valid only while that vector lives unchanged.
std::vector<const CodeImageRecord*> recordsOfType(const std::vector<CodeImageRecord>& records, int type)
{
    std::vector<const CodeImageRecord*> found;
    for (const CodeImageRecord& r : records) {
        if (r.sectionType == type)
            found.push_back(&r);
    }
    return found;
}

int countOf(const std::vector<CodeImageRecord>& records, int type)
{
    return static_cast<int>(recordsOfType(records, type).size());
}

// The sections the check boxes choose, in the order they are sent.
std::vector<Section> chosenSections(const std::vector<CodeImageRecord>& records, const CodeSendChoice& choice)
{
    std::vector<Section> sections;
    if (choice.sessions) {
        sections.push_back({1, QStringLiteral("Primary Session"), countOf(records, 1), false});
        sections.push_back({2, QStringLiteral("Utility Session"), countOf(records, 2), false});
    }
    if (choice.code) {
        const QString first = QStringLiteral("OS Code Section 1");
        // Section 1's total covers types 3 and 4, because type 4 continues its progress without a
        // new start.
        const int firstTotal = countOf(records, 3) + countOf(records, 4);
        sections.push_back({3, first, firstTotal, true});
        sections.push_back({4, first, firstTotal, false});
        sections.push_back({5, QStringLiteral("OS Code Section 2"), countOf(records, 5), true});
        // Types 6 and 7 have no name, so they keep whatever name and total are already in force.
        sections.push_back({6, {}, 0, true});
    }
    if (choice.preferences)
        sections.push_back({7, {}, 0, true});
    return sections;
}

void setProgress(LinkState& s, const QString& name, int total)
{
    // Resets the progress on the link state for a newly named section, as start does for the first
    // one.
    s.upload.name = name;
    s.upload.total = total;
    s.upload.queued = 0;
    s.upload.draining = false;
    s.upload.starting = true;
    s.upload.active = true;
}

// Queues one section: each run of contiguous records at its own address.
void queueSection(UploadSequence& upload, const std::vector<const CodeImageRecord*>& records)
{
    // Records at 0x8000, 0x8040 and 0x8100 give two runs: an address, two data messages and an
    // end, then an address, one data message and an end. Addresses are cut to 16 bits.
    for (std::size_t i = 0; i < records.size();) {
        upload.queueAddress(static_cast<std::uint16_t>(records[i]->loadAddress));
        std::int32_t expected = records[i]->loadAddress;
        for (; i < records.size() && records[i]->loadAddress == expected; ++i, expected += kCodeDataBytes) {
            UploadData data;
            // Only the 64 data bytes are sent; the 65th byte is dropped.
            std::copy_n(records[i]->data.begin(), kCodeDataBytes, data.begin());
            upload.queueData(data);
        }
        upload.queueEnd();
    }
}

} // namespace

CodeSendOutcome SendCodeImage(DeviceLink& link, const std::vector<CodeImageRecord>& records,
                              const CodeSendChoice& choice, const std::array<std::uint8_t, 4>& codeArea)
{
    if (!link.portOpen()) {
        link.prompt().ask(SessionUploadMessages::portNotOpen());
        return CodeSendOutcome::Refused;
    }
    // A call while another upload is active is refused without a message.
    if (link.state().upload.active)
        return CodeSendOutcome::Refused; // an upload is under way
    // Only the first kMaxCodeRecordsRead records are used, the same limit as unpackCodeImage
    // applies to a file.
    const std::vector<CodeImageRecord> readable(records.begin(),
                                                records.begin() + std::min<std::size_t>(records.size(), kMaxCodeRecordsRead));
    UploadSequence upload(link);
    bool started = false;
    QString name = QStringLiteral("Default User Preferences");
    int total = countOf(readable, 7);
    for (const Section& section : chosenSections(readable, choice)) {
        const std::vector<const CodeImageRecord*> found = recordsOfType(readable, section.type);
        if (found.empty())
            continue; // a section the image does not hold is not sent
        // A section that continues the one before (its tail, the type-4 and
        // type-6 records) keeps its progress running.
        const bool renamed = !section.name.isEmpty() && section.name != name;
        // The first section sent takes its own name and total. An unnamed first section, such as
        // preferences sent alone, keeps "Default User Preferences" with the count of type 7
        // records.
        if (renamed || !started) {
            name = section.name.isEmpty() ? name : section.name;
            total = section.name.isEmpty() ? total : section.total;
        }
        if (!started) {
            upload.start(name, total); // the start message once per run
            started = true;
        } else if (renamed) {
            setProgress(link.state(), name, total);
        }
        if (section.withCodeArea)
            upload.queueCodeArea(codeArea);
        queueSection(upload, found);
        // Waits after each section; when the wait is ended, abort sends the start/abort message
        // again and nothing more is queued.
        if (!upload.waitUntilDrained()) {
            upload.abort();
            return CodeSendOutcome::Aborted;
        }
    }
    upload.finish();
    return CodeSendOutcome::Sent;
}

CodeSendOutcome SendCodeImageFile(DeviceLink& link, const QString& path, const CodeSendChoice& choice,
                                  const std::array<std::uint8_t, 4>& codeArea)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        link.prompt().ask({QStringLiteral("File read ERROR!"), file.errorString(), PromptIcon::Exclamation,
                           PromptButtons::Ok});
        return CodeSendOutcome::Refused;
    }
    // The whole file is read and unpacked; a trailing partial record is ignored.
    return SendCodeImage(link, unpackCodeImage(file.readAll()), choice, codeArea);
}

} // namespace corvane
