#pragma once
// What the installer does on the calculator with the label entries: how its object reader reads
// each entry, and where each section's text ends up once it has run.
//
// The installer lists the entries, one a line, in the viewer's menu and in LDestino; the reader
// cuts a line at its spaces into objects. The run then goes over the sections in text order:
//   HPnnnn EVAL, HPnnnn PURGE, (LDestino I GET) STO
// and, at its end, purges its lists and itself. So an entry that is not one name shifts every
// later section onto another entry; an object that is no name (a command, a number, a string)
// makes STO fail and the installer stop; an object the reader cannot read keeps the installer from
// loading.
//
// A section's file that a quote cuts into several objects arrives as one program of them: EVAL
// pushes them all, PURGE takes the one before the last (a string or a number stops the run there),
// STO stores the last, and the file and the other objects stay on the calculator.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quelmaro {

enum class ObjectKind : std::uint8_t {
    Name,    // a global name: the installer stores a section under it
    Command, // a built-in command or function: STO refuses it, and the viewer would run it
    Number,  // a real number: STO refuses it
    String,  // a "string", its text without the quotes: STO refuses it
    Invalid, // nothing the reader can read: the installer does not load
};

// An object of an entry, or of a file's text: a view into the text it was read from, which must
// outlive it, in 12 bytes (a text of a million sections holds as many objects).
#pragma pack(push, 4)
class EntryObject {
    const char* data_;
    // kTextLimit (2^28) bounds the text, and the files read into objects are smaller still.
    std::uint32_t size_ : 29;

public:
    EntryObject(std::string_view text, ObjectKind kind)
        : data_(text.data()), size_(static_cast<std::uint32_t>(text.size())), kind(kind)
    {
    }
    std::string_view text() const { return {data_, size_}; }
    ObjectKind kind : 3;
};
#pragma pack(pop)

// The objects of one entry as the installer's reader reads it (the entry as the calculator holds
// it, backslash sequences already translated): cut at its spaces, a '"' starting a string up to the
// next one, a word that starts as a number read as that number and then the rest. An empty entry,
// or one with a quote left open, is one invalid object.
std::vector<EntryObject> entryObjects(std::string_view entry);

// Why the reader cannot read an invalid object, in Portuguese and UTF-8: made for its message only.
std::string invalidReason(const EntryObject& object);

// What the installer's run needs of a section's file that the calculator reads as something else
// than one string.
struct CutSectionFile {
    int section = 0;
    std::size_t objects = 0; // how many it holds
    // Whether EVAL of them only pushes them: strings, numbers, and names that hold nothing while
    // the installer runs (none of the entries' and none of the installer's own).
    bool foreseen = true;
    // What PURGE takes, with two objects or more, held apart from the file's text.
    std::string beforeLastText;
    ObjectKind beforeLastKind = ObjectKind::Name;
};

// The last object the calculator reads in a section's file (as SectionFileReader reads it) when it
// is a string: its text, which the installer stores under the section's entry; nothing otherwise.
std::optional<std::string> lastString(std::string_view held);

class EntryReadings;

// Reads section files against the entries the installer stores into.
class SectionFileReader {
public:
    explicit SectionFileReader(const EntryReadings& entries) : entries_(entries) {}
    // The file after its header, as the calculator holds the text, read as an entry is, line breaks
    // and tabs being blanks too and a string left open running to the end; nothing when it holds
    // one string.
    std::optional<CutSectionFile> read(int section, std::string_view held);

private:
    const EntryReadings& entries_;
    std::unordered_set<std::string_view> names_; // the entries' names, once a file needs them
};

// The objects of every entry in text order, each entry's as `entryObjects` reads it, one list
// after the other: a text of 50,000 sections holds as many lists.
class EntryReadings {
public:
    // Room for this many entries of one object each, the usual entry.
    void reserve(std::size_t entries)
    {
        objects_.reserve(entries);
    }
    // Reads the next entry.
    void add(std::string_view entry);
    std::size_t size() const { return single_ + ends_.size(); }
    std::span<const EntryObject> operator[](std::size_t entry) const
    {
        const std::size_t from = entry == 0 ? 0 : end(entry - 1);
        return std::span<const EntryObject>(objects_).subspan(from, end(entry) - from);
    }
    // Every object of every entry, in order: the list the installer stores the sections under.
    const std::vector<EntryObject>& objects() const { return objects_; }

private:
    std::size_t end(std::size_t entry) const { return entry < single_ ? entry + 1 : ends_[entry - single_]; }

    std::vector<EntryObject> objects_;
    // The first entries of one object each, the usual entry: how many, with no end kept.
    std::size_t single_ = 0;
    // Where each later entry's objects end: fewer than the text's bytes, which kTextLimit keeps far
    // below 2^32.
    std::vector<std::uint32_t> ends_;
};

// Where a section's text ends up; a byte each, for a million sections.
enum class Arrival : std::uint8_t {
    Intact,       // its entry holds its text and the viewer shows it
    NotInstalled, // the installer stopped at it or before it
    OtherText,    // its entry holds another section's text
    NoText,       // its entry holds nothing, or something that is no section's text
    NotShown,     // the viewer is gone: its entry cannot be chosen
    LastObject,   // its file is cut into objects: its entry holds the last of them, the file stays
};

// The step at which the run stops.
enum class StopStep {
    Store,      // STO into `stopTarget`, which is no name
    Purge,      // PURGE of `stopTarget`, the object before the last of a cut file, which is no name
    Unforeseen, // a cut file's objects hold a command or a name the run uses: what EVAL does is not
                // foreseen, and the run is taken to stop there
};

struct InstallerOutcome {
    bool loads = true;
    int notLoadingCulprit = -1; // the section whose entry the reader cannot read
    int stopsAt = -1;           // the section at which the run stops, or -1 when it runs to its end
    StopStep stopStep = StopStep::Store;
    std::string stopTarget;     // what it was storing into or purging, as the calculator holds it
    ObjectKind stopTargetKind = ObjectKind::Name;
    int viewerReplacedBy = -1;  // the section stored over the viewer, or -1
    std::vector<Arrival> sections;
};

// The installer's run over the entries in text order. `ownName` is the name the installer purges
// itself under at the end; `cutFiles`, in section order, the sections whose file is not one string.
InstallerOutcome runInstaller(const EntryReadings& entries, std::string_view ownName,
                              std::span<const CutSectionFile> cutFiles = {});

} // namespace quelmaro
