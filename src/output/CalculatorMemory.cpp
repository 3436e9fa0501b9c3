#include "output/CalculatorMemory.h"

#include "output/BinaryDirectory.h"
#include "output/BinaryObject.h"
#include "output/CalculatorImport.h"
#include "output/CalculatorNames.h"
#include "output/DirectoryFile.h"
#include "output/InstallerFile.h"
#include "output/InstallerRun.h"
#include "output/MenuEntries.h"
#include "output/OutputFile.h"
#include "output/RepeatedNames.h"
#include "output/SectionFile.h"
#include "output/SectionScan.h"
#include "output/SetNames.h"
#include "output/Viewer.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <utility>

namespace quelmaro {

namespace {

// The objects are sized as the binary encoding holds them (BinaryObject.h, with BYTES' figures). A
// program the calculator compiles from « » text holds the ROM objects « and » too.
constexpr Nibbles kTextProgram = compositeNibbles(2 * kRomObjectNibbles);

// What the moments hold beside the set's objects, from the least free memory with which the
// calculator received and installed a set. Receiving a file holds its variable, one more copy of
// its object and 265.5 bytes (the smallest set, one section of 3 characters, needed 871.5 bytes
// when its installer arrived). Receiving a directory holds it, its largest entry once more and
// about 400 bytes.
constexpr Nibbles kReceiving = 531;
constexpr Nibbles kDirectoryReceiving = 800;

constexpr unsigned char kOpenProgram = 171;  // «, "\<<" under scheme 3
constexpr unsigned char kCloseProgram = 187; // »

// The commands of the set's files that the HP 48G holds in a library, not in its ROM's table.
bool isLibraryCommand(std::string_view name)
{
    return name == "CHOOSE";
}

// One of the integers -9 to 9, which the ROM holds: a digit, signed or not.
bool isRomReal(std::string_view number)
{
    const std::string_view digits = number.substr(number[0] == '+' || number[0] == '-' ? 1 : 0);
    return digits.size() == 1;
}

// A number's object, as the calculator compiles it from text, and a built-in command's.
Nibbles realNibbles(std::string_view number)
{
    return isRomReal(number) ? kRomRealNibbles : kRealNibbles;
}
Nibbles commandNibbles(std::string_view name)
{
    return isLibraryCommand(name) ? kLibraryCommandNibbles : kRomObjectNibbles;
}

// An object as the calculator's parser reads it, with its size and what the set's files need of it.
struct Parsed {
    enum class Kind { String, Program, List, Directory, Name, Command, Real };
    Kind kind = Kind::Real;
    Nibbles nibbles = 0;
    std::string_view text{};  // a name's or a command's; a string's characters as written
    std::size_t length = 0;   // a string's characters as the calculator holds them
    std::size_t left = 0;     // the length of the string that evaluating it leaves
    std::size_t beforeLastPart = 0; // a program's: `left` before its last string is added
    std::string source{}; // a list's text inside its braces, when the reader keeps it
    Nibbles largest = 0;      // a directory's largest entry
    std::vector<Parsed> items{}; // a program's or a list's, when the reader keeps them
    // A list's words, when the reader keeps them: how many, and the section whose file each
    // names (-1 for none).
    std::size_t words = 0;
    SectionNumbers wordSections{};
};

// What the reader keeps of a list at the level kept beside its words' count: the section whose file
// each one names, and its text.
struct ListWords {
    bool sections = false;
    bool text = false;
};

// The text after the header as the calculator parses it: translated under the scheme, and under
// schemes 1 to 3 each CR LF made one LF. It comes a window at a time: what a window ends in the
// middle of is read again from its start in the next, the objects open meanwhile kept.
class Reader {
public:
    // `joinsLines`: schemes 1 to 3, under which each CR LF is one LF. The items of programs and
    // lists are kept above level `keptDepth` (the object read is at level 0), and of the words of
    // the lists at that level, when it is above 0, what `listWords` says, list by list in the order
    // they start: a section's thousands of lines need none, the installer's LOrigem of 50,000 names
    // one figure a name (a count while they go in order), its LDestino the text of its entries.
    Reader(bool joinsLines, int keptDepth, std::span<const ListWords> listWords)
        : joinsLines_(joinsLines), keptDepth_(keptDepth), listWords_(listWords)
    {
    }

    // The text from where the last window was read up to; `last` when no more follows.
    void setText(std::string_view text, bool last)
    {
        text_ = text;
        last_ = last;
        k_ = 0;
        starved_ = false;
    }
    // How much of the window is read: the rest is to come again at the start of the next.
    std::size_t consumed() const { return k_; }
    // Before the window's first `consumed` bytes go: a list whose text is kept takes what it has
    // read of them, and the places in the window move back.
    void shift(std::size_t consumed)
    {
        for (Full& f : full_) {
            if (f.words.text && f.before < consumed) {
                f.parsed.source.append(text_.substr(f.before, consumed - f.before));
                f.before = consumed;
            }
            f.before = f.before < consumed ? 0 : f.before - consumed;
        }
    }
    // Whether the window ended in the middle of something, rather than between two objects.
    bool starved() const { return starved_; }

    // One object, programs, lists and directories read into without recursion: a hostile text
    // nests them millions deep. Those at the levels kept have a Parsed of their own; deeper ones add
    // their sizes straight to the innermost one that has, and take a byte each while open. None when
    // the window ends first.
    std::optional<Parsed> object()
    {
        std::deque<Open>& open = open_;  // innermost last
        std::vector<Full>& full = full_; // those of `open` at the levels kept, innermost last
        for (;;) {
            const std::size_t from = k_;
            skipSpace();
            if (open.empty() && k_ >= text_.size())
                return std::nullopt;
            // Room for the longest delimiter ("\\>>") and what tells it.
            if (!last_ && text_.size() - k_ < kLookahead)
                return starve(from);
            Parsed item;
            // A directory's variable's name is counted once its object is read whole too.
            std::size_t name = 0;
            const bool closed = !open.empty() && ended(open.back(), name);
            if (starved_)
                return starve(from);
            const auto countName = [&] {
                if (name > 0)
                    full.back().parsed.nibbles += variableNibbles(name, 0);
            };
            if (closed) {
                const bool own = full.back().at == open.size() - 1;
                item.kind = open.back().kind();
                open.pop_back();
                if (own) {
                    item = std::move(full.back().parsed);
                    full.pop_back();
                }
            } else {
                skipSpace();
                const auto c = static_cast<unsigned char>(text_[k_]);
                if (c == kOpenProgram || startsWith("\\<<")) {
                    k_ += c == kOpenProgram ? 1 : 3;
                    countName();
                    start(Parsed::Kind::Program, kTextProgram, open, full);
                    continue;
                }
                if (c == '{') {
                    ++k_;
                    countName();
                    start(Parsed::Kind::List, compositeNibbles(0), open, full);
                    continue;
                }
                if (c == '"' || c == '\'') {
                    item = delimited(c);
                } else {
                    const std::string_view w = word();
                    if (starved_)
                        return starve(from);
                    if (w == "DIR") {
                        countName();
                        start(Parsed::Kind::Directory, directoryNibbles(0), open, full);
                        continue;
                    }
                    item = wordObject(w);
                }
                if (starved_)
                    return starve(from);
                countName();
            }
            if (open.empty())
                return item;
            add(full.back(), full.back().at == open.size() - 1, std::move(item));
        }
    }

private:
    static constexpr std::size_t kLookahead = 4;

    std::nullopt_t starve(std::size_t from)
    {
        k_ = from;
        starved_ = true;
        return std::nullopt;
    }
    // Whether the text ends here; a window that ends here starves.
    bool atEnd()
    {
        skipSpace();
        if (k_ < text_.size())
            return false;
        starved_ = !last_;
        return last_;
    }

    bool startsWith(std::string_view s) const { return text_.substr(k_).starts_with(s); }

    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    void skipSpace()
    {
        while (k_ < text_.size() && isSpace(text_[k_]))
            ++k_;
    }
    // A word ends at a space or at a delimiter that stands alone.
    static bool delimits(unsigned char c)
    {
        return isSpace(static_cast<char>(c)) || c == '"' || c == '{' || c == '}' || c == kOpenProgram ||
               c == kCloseProgram;
    }
    std::string_view word()
    {
        const std::size_t from = k_;
        while (k_ < text_.size() && !delimits(static_cast<unsigned char>(text_[k_])))
            ++k_;
        // A delimiter alone is a word of one character, so that a stray one is read past.
        if (k_ == from)
            ++k_;
        else if (k_ >= text_.size() && !last_)
            starved_ = true;
        return text_.substr(from, k_ - from);
    }

    bool closes(Parsed::Kind kind)
    {
        skipSpace();
        if (k_ >= text_.size())
            return true;
        const auto c = static_cast<unsigned char>(text_[k_]);
        const bool closing = kind == Parsed::Kind::List ? c == '}' : c == kCloseProgram || startsWith("\\>>");
        if (closing)
            k_ += kind == Parsed::Kind::Program && c != kCloseProgram ? 3 : 1;
        return closing;
    }

    // A string, or a 'quoted name', from its opening delimiter `c` to its closing one or the end.
    Parsed delimited(unsigned char c)
    {
        const std::size_t close = text_.find(static_cast<char>(c), k_ + 1);
        if (close == std::string_view::npos && !last_) {
            starved_ = true;
            return {};
        }
        const std::size_t end = close == std::string_view::npos ? text_.size() : close;
        Parsed parsed{.kind = Parsed::Kind::String, .text = text_.substr(k_ + 1, end - k_ - 1)};
        k_ = std::min(end + 1, text_.size());
        if (c == '\'') {
            parsed.kind = Parsed::Kind::Name;
            parsed.nibbles = quotedNameNibbles(parsed.text.size());
            return parsed;
        }
        parsed.length = parsed.text.size() - (joinsLines_ ? lineBreaks(parsed.text) : 0);
        parsed.left = parsed.length;
        parsed.nibbles = stringNibbles(parsed.length);
        return parsed;
    }

    // A word: a number, a command or a name.
    static Parsed wordObject(std::string_view w)
    {
        Parsed parsed{.kind = Parsed::Kind::Name, .nibbles = globalNameNibbles(w.size()), .text = w};
        if (isRealNumber(w)) {
            parsed.kind = Parsed::Kind::Real;
            parsed.nibbles = realNibbles(w);
        } else if (isBuiltinName(w)) { // the structure words among them
            parsed.kind = Parsed::Kind::Command;
            parsed.nibbles = commandNibbles(w);
        }
        return parsed;
    }

    // A program, a list or a directory being read. A directory holds a name and its object for
    // each variable, up to END; a last name with no object after it is read as an object.
    // In a byte: a hostile text opens millions.
    class Open {
    public:
        explicit Open(Parsed::Kind kind) : bits_(static_cast<std::uint8_t>(kind)) {}
        Parsed::Kind kind() const { return static_cast<Parsed::Kind>(bits_ & 0x7f); }
        // A directory's last object, read with no name.
        bool last() const { return (bits_ & 0x80) != 0; }
        void setLast() { bits_ |= 0x80; }

    private:
        std::uint8_t bits_;
    };
    struct Full {
        Parsed parsed;
        int depth;      // the object read is at 0; the items of a program or a list one deeper
        std::size_t at; // its place in the open objects
        std::size_t before; // where its last item read so far ends, in the window
        ListWords words;    // for a list at the level kept
    };

    void start(Parsed::Kind kind, Nibbles nibbles, std::deque<Open>& open, std::vector<Full>& full)
    {
        int depth = 0;
        if (!open.empty()) {
            const bool parentKept = full.back().at == open.size() - 1;
            depth = parentKept ? full.back().depth + (open.back().kind() == Parsed::Kind::Directory ? 0 : 1)
                               : keptDepth_ + 1;
        }
        if (depth <= keptDepth_) {
            ListWords words;
            if (kind == Parsed::Kind::List && keptDepth_ > 0 && depth == keptDepth_ && listsKept_++ < listWords_.size())
                words = listWords_[listsKept_ - 1];
            full.push_back({{.kind = kind, .nibbles = nibbles}, depth, open.size(), k_, words});
        } else
            full.back().parsed.nibbles += nibbles;
        // In blocks: millions of levels are never copied as the list grows.
        open.emplace_back(kind);
    }

    // Whether the object being read ends here (its closing delimiter read past); a directory reads
    // its next variable's name, whose length goes to `name`.
    bool ended(Open& open, std::size_t& name)
    {
        if (open.kind() != Parsed::Kind::Directory)
            return closes(open.kind());
        if (open.last() || atEnd())
            return true;
        const std::size_t at = k_;
        const std::string_view read = word();
        if (starved_)
            return false;
        if (read == "END")
            return true;
        if (atEnd()) {
            k_ = at;
            open.setLast();
            return false;
        }
        name = read.size();
        return false;
    }

    // An item read whole, or a deeper object closed (whose size is already counted), into the
    // innermost object kept: its own item when `direct`. A program's left string is the mend's,
    // "part" 34 CHR + "part" + ...: its strings and a character for each CHR.
    void add(Full& into, bool direct, Parsed item)
    {
        Parsed& parsed = into.parsed;
        parsed.nibbles += item.nibbles;
        if (!direct)
            return;
        if (parsed.kind == Parsed::Kind::Directory) {
            parsed.largest = std::max(parsed.largest, item.nibbles);
            return;
        }
        if (item.kind == Parsed::Kind::String) {
            parsed.beforeLastPart = parsed.left;
            parsed.left += item.length;
        } else if (item.kind == Parsed::Kind::Command && item.text == "CHR")
            ++parsed.left;
        const std::size_t itemFrom = into.before;
        into.before = k_;
        if (parsed.kind == Parsed::Kind::List && keptDepth_ > 0 && into.depth == keptDepth_) {
            ++parsed.words;
            if (into.words.sections)
                parsed.wordSections.push_back(sectionFileNumber(item.text));
            if (into.words.text)
                parsed.source.append(text_.substr(itemFrom, k_ - itemFrom));
        }
        // Without its text, which lies in a window that goes.
        if (into.depth < keptDepth_) {
            item.text = {};
            parsed.items.push_back(std::move(item));
        }
    }

    static std::size_t lineBreaks(std::string_view s)
    {
        std::size_t count = 0;
        for (std::size_t at = s.find("\r\n"); at != std::string_view::npos; at = s.find("\r\n", at + 2))
            ++count;
        return count;
    }

    std::string_view text_;
    bool last_ = false;
    bool joinsLines_;
    int keptDepth_;
    std::span<const ListWords> listWords_;
    std::size_t listsKept_ = 0; // lists started at the level kept
    std::size_t k_ = 0;
    bool starved_ = false;
    std::deque<Open> open_;
    std::vector<Full> full_;
};

// A transfer file's objects, read as its bytes come: the header's scheme, and the text after the
// header line translated under it a piece at a time, so that a file of megabytes (the mend makes a
// text of quotes twelve times its size) is never held or translated whole. `whole`: the text is
// read in one window once all of it is given (a directory file, which may turn out to be binary).
class TransferObjects {
public:
    explicit TransferObjects(int keptDepth, std::span<const ListWords> listWords = {}, bool whole = false)
        : keptDepth_(keptDepth), listWords_(listWords), whole_(whole)
    {
    }

    // More of the file's bytes.
    void add(std::string_view bytes)
    {
        if (!reader_) {
            const std::size_t lineEnd = bytes.find('\n');
            header_.append(bytes.substr(0, lineEnd));
            if (lineEnd == std::string_view::npos)
                return;
            startBody();
            bytes.remove_prefix(lineEnd + 1);
        }
        while (!bytes.empty()) {
            const std::string_view piece = bytes.substr(0, kPiece);
            bytes.remove_prefix(piece.size());
            translate(piece, false);
            read(false);
        }
    }

    // The objects, once the file is all given; one object is itself, several are counted together as
    // they are read (a text of quotes makes millions of them).
    Parsed finish()
    {
        if (reader_) {
            translate({}, true);
            read(true);
        }
        if (objects_ == 1)
            return std::move(first_);
        // The calculator holds several as one program of them, with no « and » of its own.
        Parsed all{.kind = Parsed::Kind::List};
        all.nibbles = objects_ == 0 ? 0 : compositeNibbles(first_.nibbles + others_);
        return all;
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 16;

    void startBody()
    {
        const std::size_t t = header_.find("T(");
        scheme_ = t != std::string::npos && t + 2 < header_.size() ? header_[t + 2] : '3';
        reader_.emplace(scheme_ != '0', keptDepth_, listWords_);
    }

    void translate(std::string_view piece, bool last)
    {
        if (!translatesBackslashes(scheme_)) {
            text_.append(piece);
            return;
        }
        untranslated_.append(piece);
        untranslated_.erase(0, appendImported(text_, untranslated_, scheme_, last));
    }

    // What the text holds whole; an object that its end cuts is read again once the text has
    // doubled, so that a string of megabytes is not looked through for every piece.
    void read(bool last)
    {
        if (!last && (whole_ || text_.size() < retryAt_))
            return;
        reader_->setText(text_, last);
        while (std::optional<Parsed> object = reader_->object()) {
            object->text = {};
            if (++objects_ == 1)
                first_ = std::move(*object);
            else
                others_ += object->nibbles;
        }
        if (!whole_) {
            reader_->shift(reader_->consumed());
            text_.erase(0, reader_->consumed());
        }
        retryAt_ = reader_->starved() ? 2 * text_.size() : 0;
    }

    int keptDepth_;
    std::span<const ListWords> listWords_;
    bool whole_;
    std::string header_;
    char scheme_ = '3';
    std::optional<Reader> reader_; // once the header line is read
    std::string untranslated_;     // a sequence that the last piece cut
    std::string text_;             // translated, not read yet
    std::size_t retryAt_ = 0;
    std::size_t objects_ = 0;
    Parsed first_;
    Nibbles others_ = 0;
};

// "20,4": tenths of `units`, rounded half up, with a decimal comma.
std::string tenths(Nibbles nibbles, Nibbles unit)
{
    const Nibbles value = (nibbles * 10 + unit / 2) / unit;
    return std::to_string(value / 10) + "," + std::to_string(value % 10);
}

// The models of the series, or every one, as the table's own rows (clang's ranges do not filter an
// array with this library).
std::vector<std::reference_wrapper<const CalculatorModel>> modelsOf(SeriesFit series)
{
    std::vector<std::reference_wrapper<const CalculatorModel>> models;
    for (const CalculatorModel& model : kCalculatorModels)
        if (!series || model.series == *series)
            models.push_back(model);
    return models;
}

} // namespace

MemoryFit memoryFit(Nibbles needed, SeriesFit series)
{
    const auto fits = [needed](const CalculatorModel& model) { return needed <= model.free; };
    const auto fitsWithCards = [needed](const CalculatorModel& model) { return needed <= model.free + model.cards; };
    if (std::ranges::all_of(modelsOf(series), fits))
        return MemoryFit::FitsEvery;
    return std::ranges::any_of(modelsOf(series), fitsWithCards) ? MemoryFit::NeedsMore : MemoryFit::TooLarge;
}

Nibbles transferObjectNibbles(std::string_view file)
{
    TransferObjects objects(0);
    objects.add(file);
    return objects.finish().nibbles;
}

// A file's objects as it is made. A section's file and the installer are read as their pieces
// come, and none of them is kept: of the installer only its lists' sizes, LDestino's text, the
// sections LOrigem names, its viewer's series and the name it purges itself under. The directory is
// held whole, and read once all of it is given: it may be a binary object.
struct MemoryTally::Reading {
    std::string name;
    TransferObjects objects;
    std::string whole{};
    ViewerSeriesSearch series{};
    PurgedNameSearch ownName{};
};

void SectionSizes::add(const Section& section, bool oneString)
{
    if (section.number == static_cast<std::int32_t>(inOrder_.size())) {
        inOrder_.push_back(oneString ? section.stringLength : kHeldBeside);
        if (oneString)
            return;
    }
    beside_.push_back(section);
}

void SectionSizes::finish()
{
    std::ranges::sort(beside_, {}, &Section::number);
    firstAfter_ = static_cast<std::size_t>(
        std::ranges::lower_bound(beside_, static_cast<std::int32_t>(inOrder_.size()), {}, &Section::number) -
        beside_.begin());
}

SectionSizes::Section SectionSizes::at(std::size_t slot) const
{
    if (slot >= inOrder_.size())
        return beside_[firstAfter_ + (slot - inOrder_.size())];
    const auto number = static_cast<std::int32_t>(slot);
    if (inOrder_[slot] == kHeldBeside)
        return *std::ranges::lower_bound(beside_, number, {}, &Section::number);
    return {number, inOrder_[slot], kWhole,
            variableNibbles(sectionFileName(number).size(), stringNibbles(inOrder_[slot]))};
}

std::optional<std::size_t> SectionSizes::slotOf(std::int32_t number) const
{
    if (number >= 0 && std::cmp_less(number, inOrder_.size()))
        return static_cast<std::size_t>(number);
    const auto after = beside_.begin() + static_cast<std::ptrdiff_t>(firstAfter_);
    const auto found = std::ranges::lower_bound(after, beside_.end(), number, {}, &Section::number);
    if (found == beside_.end() || found->number != number)
        return std::nullopt;
    return inOrder_.size() + static_cast<std::size_t>(found - after);
}

MemoryTally::MemoryTally() = default;
MemoryTally::~MemoryTally() = default;

void MemoryTally::write(const std::string& name, std::string_view bytes)
{
    open(name);
    append(bytes);
    close();
}

// The installer's lists inside its program: the viewer's, LDestino, and LOrigem, whose words name
// the sections.
constexpr ListWords kInstallerLists[] = {{}, {.text = true}, {.sections = true}};

namespace {

// The directory file: any name that is neither a section file's nor the installer's.
bool isHeldWhole(const std::string& name)
{
    return sectionFileNumber(name) < 0 && name != kInstallerFile;
}

} // namespace

void MemoryTally::open(const std::string& name)
{
    reading_ = std::make_unique<Reading>(Reading{name, name == kInstallerFile ? TransferObjects(1, kInstallerLists)
                                                                              : TransferObjects(0, {}, isHeldWhole(name))});
}

void MemoryTally::append(std::string_view bytes)
{
    if (isHeldWhole(reading_->name)) {
        reading_->whole.append(bytes);
        return;
    }
    reading_->objects.add(bytes);
    if (reading_->name == kInstallerFile) {
        reading_->series.add(bytes);
        reading_->ownName.add(bytes);
    }
}

void MemoryTally::close()
{
    const std::unique_ptr<Reading> reading = std::move(reading_);
    const std::string& name = reading->name;
    const std::string_view bytes = reading->whole;
    if (isHeldWhole(name)) {
        if (const std::optional<Nibbles> object = binaryFileNibbles(bytes)) {
            binaryObject_ = object;
            directory_ = variableNibbles(name.size(), *object);
            directorySeries_ = CalculatorSeries::G;
            return;
        }
        reading->objects.add(bytes);
    }
    // The installer's lists, inside its program.
    Parsed object = reading->objects.finish();
    const bool installer = name == kInstallerFile;
    if (const int number = sectionFileNumber(name); number >= 0) {
        const bool rebuilds = object.kind == Parsed::Kind::Program;
        const bool oneString = object.kind == Parsed::Kind::String && object.nibbles == stringNibbles(object.left) &&
                               name == sectionFileName(number);
        sections_.add({number, static_cast<std::uint32_t>(object.left),
                       rebuilds ? static_cast<std::uint32_t>(object.beforeLastPart) : SectionSizes::kWhole,
                       variableNibbles(name.size(), object.nibbles)},
                      oneString);
    } else if (installer) {
        installer_ = object.nibbles;
        installerVariable_ = variableNibbles(name.size(), object.nibbles);
        series_ = reading->series.series();
        // The viewer's list, LDestino, LOrigem, in this order among the program's lists.
        std::vector<Parsed*> lists;
        for (Parsed& item : object.items)
            if (item.kind == Parsed::Kind::List)
                lists.push_back(&item);
        // The first holds the viewer alone.
        if (lists.size() >= 3 && lists[0]->words == 1) {
            // LDestino's text grew as it came: what the run is read with beside it is as large.
            lists[1]->source.shrink_to_fit();
            readRun(lists[0]->nibbles - compositeNibbles(0), lists[1]->nibbles, lists[1]->source, lists[2]->nibbles,
                    std::move(lists[2]->wordSections), reading->ownName.name());
        }
    } else if (object.kind == Parsed::Kind::Directory) {
        directory_ = variableNibbles(name.size(), object.nibbles);
        directoryLargest_ = object.largest;
        directorySeries_ = viewerSeries(bytes);
    }
}

void MemoryTally::readRun(Nibbles viewer, Nibbles toList, std::string_view entryLines, Nibbles fromList,
                          SectionNumbers fromSections, std::string_view ownName)
{
    viewer_ = viewer;
    toList_ = toList;
    fromList_ = fromList;
    fromSections_ = std::move(fromSections);
    // LDestino holds the entries one a line, as the check reads them: where each starts, 4 bytes
    // an entry of a million rather than a view's 16.
    const std::size_t count = fromSections_.size();
    std::vector<std::uint32_t> starts;
    starts.reserve(count + 1);
    for (std::size_t at = 0, k = 0; k < count; ++k) {
        starts.push_back(static_cast<std::uint32_t>(at));
        const std::size_t end = entryLines.find('\n', at);
        at = end == std::string_view::npos ? entryLines.size() : end + 1;
    }
    const auto line = [&](std::size_t k) {
        std::string_view rest = entryLines.substr(starts[k]);
        std::string_view entry = rest.substr(0, rest.find('\n'));
        if (entry.ends_with('\r'))
            entry.remove_suffix(1);
        return entry;
    };
    // Entries that are each one name, neither the calculator's nor the installer's, are stored to
    // as they are and the run goes to its end: the usual set, read without the check's model of
    // the run and its tables.
    const auto oneName = [](std::string_view entry) {
        return !entry.empty() && entry.size() <= kMaxNameLength && isNameStart(static_cast<unsigned char>(entry[0])) &&
               std::ranges::all_of(entry, [](char c) { return isNameCharacter(static_cast<unsigned char>(c)); }) &&
               !isBuiltinName(entry) && !isInstallerName(entry);
    };
    loads_ = runsToEnd_ = true;
    stopHoldsString_ = viewerReplaced_ = false;
    bool plain = true;
    for (std::size_t k = 0; k < count && plain; ++k)
        plain = oneName(line(k));
    EntryReadings entries;
    std::size_t turns = count;
    if (!plain) {
        entries.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            entries.add(line(k));
        const InstallerOutcome outcome = runInstaller(entries, ownName);
        loads_ = outcome.loads;
        runsToEnd_ = outcome.stopsAt < 0;
        turns = loads_ ? runsToEnd_ ? count : static_cast<std::size_t>(outcome.stopsAt) : 0;
        // A stop before EVAL leaves no string: LOrigem or the section's file gone.
        stopHoldsString_ = !runsToEnd_ && outcome.stopTarget != kSourceListName &&
                           outcome.stopTarget != sectionFileName(outcome.stopsAt);
        stopSection_ = stopHoldsString_ ? fromSections_[static_cast<std::size_t>(outcome.stopsAt)] : -1;
        if (stopHoldsString_ && std::cmp_less(outcome.stopsAt, entries.objects().size())) {
            const EntryObject& target = entries.objects()[static_cast<std::size_t>(outcome.stopsAt)];
            stopTarget_ = target.kind == ObjectKind::Number ? realNibbles(target.text()) : commandNibbles(target.text());
        }
        viewerReplaced_ = outcome.viewerReplacedBy >= 0 && std::cmp_less(outcome.viewerReplacedBy, turns);
    }
    // The turns store to LDestino's objects, in order: its lines themselves when each is one name.
    const auto name = [&](std::size_t k) { return plain ? line(k) : entries.objects()[k].text(); };
    moves_.clear();
    replacements_.clear();
    moves_.reserve(turns);
    forLatestEqualBefore(turns, name, [&](std::size_t k, int earlier) {
        const std::string_view stored = name(k);
        // The end purges the lists and the installer, whatever a turn stored under their names.
        const bool purged =
            runsToEnd_ && (stored == kSourceListName || stored == kTargetListName || stored == ownName);
        moves_.push_back({static_cast<std::uint32_t>(stored.size()), !purged});
        if (earlier >= 0) {
            moves_[static_cast<std::size_t>(earlier)].stays = false;
            replacements_.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(earlier)});
        }
    });
}

SetMemory MemoryTally::result()
{
    SetMemory memory;
    memory.series = series_;
    memory.directorySeries = directorySeries_;
    if (directory_) {
        memory.directory = directory_;
        memory.binaryObject = binaryObject_;
        // A binary object arrives as any file does; an ASCII directory is read as it arrives.
        memory.directoryNeeded = binaryObject_ ? *directory_ + *binaryObject_ + kReceiving
                                               : *directory_ + directoryLargest_ + kDirectoryReceiving;
    }
    // The transfer: the sections in order, then the installer.
    sections_.finish();
    Nibbles held = 0;
    const auto receive = [&](Nibbles variable, Nibbles object) {
        memory.needed = std::max(memory.needed, held + variable + object + kReceiving);
        held += variable;
    };
    for (std::size_t slot = 0; slot < sections_.count(); ++slot) {
        const SectionSizes::Section section = sections_.at(slot);
        receive(section.variable, section.variable - variableNibbles(sectionFileName(section.number).size(), 0));
    }
    if (installer_)
        receive(installerVariable_, *installer_);
    if (viewer_ == 0)
        return memory;
    if (!loads_) { // the sections stay in their files
        memory.installed = held - installerVariable_;
        return memory;
    }
    // The run: its first rows store the viewer and the two lists.
    const Nibbles viewer = variableNibbles(kViewerName.size(), viewer_);
    const Nibbles lists = variableNibbles(kTargetListName.size(), toList_) +
                          variableNibbles(kSourceListName.size(), fromList_);
    held += viewer + lists;
    memory.needed = std::max(memory.needed, held);
    memory.installed = viewerReplaced_ ? 0 : viewer;
    std::vector<bool> moved(sections_.count(), false);
    // Each turn's new variable: none when its section's file is not there.
    const auto storedBy = [&](std::size_t k) -> Nibbles {
        const std::optional<std::size_t> slot = sections_.slotOf(fromSections_[k]);
        return slot ? variableNibbles(moves_[k].entryLength, stringNibbles(sections_.at(*slot).stringLength)) : 0;
    };
    Nibbles onStack = 0;
    auto replacement = replacements_.begin();
    for (std::size_t k = 0; k <= moves_.size(); ++k) {
        const bool stop = k == moves_.size();
        if (stop && (runsToEnd_ || !stopHoldsString_))
            break;
        // The stopping turn evaluates the next section of LOrigem, and fails to store it.
        const std::optional<std::size_t> slot = sections_.slotOf(stop ? stopSection_ : fromSections_[k]);
        if (!slot)
            continue;
        const SectionSizes::Section found = sections_.at(*slot);
        const Nibbles string = stringNibbles(found.stringLength);
        // The mend's program that rebuilds a string with quotes holds, at its last +, the string so
        // far beside the whole string.
        const bool rebuilds = found.beforeLastPart != SectionSizes::kWhole;
        if (rebuilds)
            memory.needed = std::max(memory.needed, held + stringNibbles(found.beforeLastPart) + string);
        moved[*slot] = true;
        if (stop) {
            onStack = string + stopTarget_;
            break;
        }
        const Nibbles stored = storedBy(k);
        // The new variable is made while the text is still held: in the purged variable's object,
        // which the stack holds (PURGE makes no copy of it), or in the rebuilt string, the program
        // being purged. ORDER and the last PURGE add nothing.
        const Nibbles text = rebuilds ? string : found.variable;
        memory.needed = std::max(memory.needed, held - found.variable + text + stored);
        while (replacement != replacements_.end() && replacement->turn < k)
            ++replacement;
        const bool replaces = replacement != replacements_.end() && replacement->turn == k;
        held = held + stored - found.variable - (replaces ? storedBy(replacement->earlier) : 0);
        if (moves_[k].stays)
            memory.installed += stored;
    }
    if (runsToEnd_)
        return memory;
    // A stopped run leaves the rest of what the transfer and its first rows made.
    memory.installed += onStack + lists + installerVariable_;
    for (std::size_t slot = 0; slot < sections_.count(); ++slot)
        if (!moved[slot])
            memory.installed += sections_.at(slot).variable;
    return memory;
}

SetMemory estimateMemory(const TextLines& text, const MemorySettings& settings)
{
    const GenerationOptions& options = settings.options;
    MemoryTally tally;
    EntryList labels;
    {
        // The sections one at a time, as the run writes them.
        const SectionScanner sections(text);
        labels.reserve(sections.separators());
        EntryWriter entries(options.safe);
        const std::string header = transferHeader(options.transfer);
        for (SectionScanner::Pass pass = sections.pass(); const std::optional<SectionSpan> next = pass.next();) {
            const SectionSpan& span = *next;
            labels.push_back(entries.next(writtenLine(text, span.label, options.safe), options.indexing, span.number));
            OutputFile file(tally, sectionFileName(span.number));
            file.write(header);
            writeSectionBody(file, text, span, options, {});
            file.close();
        }
    }
    // The menu's order changes no size.
    writeInstaller(tally, options, labels, {});
    if (!settings.directoryName.empty() && options.binary)
        writeBinaryDirectory(tally, settings.directoryName, text, options, binaryEntries(labels), {});
    else if (!settings.directoryName.empty())
        writeDirectory(tally, settings.directoryName, text, options, labels, {});
    return tally.result();
}

std::string memoryText(Nibbles nibbles)
{
    if (nibbles < kNibblesPerKilobyte)
        return std::to_string(nibbles / 2) + (nibbles % 2 != 0 ? ",5" : "") + " bytes";
    if (nibbles < 1024 * kNibblesPerKilobyte)
        return tenths(nibbles, kNibblesPerKilobyte) + " KB";
    return tenths(nibbles, 1024 * kNibblesPerKilobyte) + " MB";
}

namespace {

// A model's free memory in whole KB, unless a model named beside it of the same whole figure takes
// the other side of the fit: then in tenths, so that the line does not say both "cabe" and "não" of
// one figure.
std::string freeText(const CalculatorModel& model, Nibbles needed, SeriesFit series)
{
    const auto whole = [](Nibbles nibbles) { return (nibbles + kNibblesPerKilobyte / 2) / kNibblesPerKilobyte; };
    for (const CalculatorModel& other : modelsOf(series))
        if (whole(other.free) == whole(model.free) && (other.free < needed) != (model.free < needed))
            return memoryText(model.free);
    return std::to_string(whole(model.free)) + " KB";
}

// "48GX ou 48G+ (125 KB livres) e numa 48G (29 KB)": neighbours in the table of the same figure
// joined.
std::string modelsText(const std::vector<const CalculatorModel*>& models, Nibbles needed, SeriesFit series,
                       std::string_view joint, bool& free)
{
    std::string text;
    bool grouped = false; // with the one before
    for (std::size_t k = 0; k < models.size(); ++k) {
        const std::string figure = freeText(*models[k], needed, series);
        text.append(k == 0 || grouped ? "" : joint).append(models[k]->name);
        grouped = k + 1 < models.size() && freeText(*models[k + 1], needed, series) == figure;
        if (grouped) {
            text += " ou ";
            continue;
        }
        text += " (" + figure + (free ? " livres" : "") + ")";
        free = false;
    }
    return text;
}

} // namespace

std::string fitText(Nibbles needed, SeriesFit series)
{
    std::vector<const CalculatorModel*> fits;
    std::vector<const CalculatorModel*> not_;
    std::vector<std::string_view> cards;
    for (const CalculatorModel& model : modelsOf(series)) {
        (needed <= model.free ? fits : not_).push_back(&model);
        if (needed > model.free && needed <= model.free + model.cards)
            cards.push_back(model.card);
    }
    bool free = true;
    std::string text;
    if (fits.empty())
        text = "não cabe numa " + modelsText(not_, needed, series, " nem numa ", free);
    else {
        text = "cabe numa " + modelsText(fits, needed, series, " e numa ", free);
        if (!not_.empty())
            text += "; numa " + modelsText(not_, needed, series, " ou numa ", free) + " não";
    }
    if (!cards.empty()) {
        text += ", a não ser com mais memória: ";
        for (std::size_t k = 0; k < cards.size(); ++k)
            text.append(k == 0 ? "" : "; ").append(cards[k]);
    }
    return text;
}

namespace {

// What the directory file needs and takes: "precisa de ... livres ao chegar e ocupa ...; cabe numa ...".
std::string directoryFigures(const SetMemory& memory)
{
    return "precisa de " + memoryText(memory.directoryNeeded) + " livres ao chegar e ocupa " +
           memoryText(*memory.directory) + "; " + fitText(memory.directoryNeeded, memory.directorySeries) + ".";
}

// A binary directory's object: "o diretório binário tem 20,4 KB: ".
std::string binaryObjectText(const SetMemory& memory)
{
    return "o diretório binário tem " + memoryText(*memory.binaryObject) + ": ";
}

// The note as a sentence of its own.
std::string withNote(const std::string& line)
{
    return line + " U" + std::string(kLessWhenHolding.substr(1)) + ".";
}

} // namespace

std::string memoryLine(const SetMemory& memory)
{
    std::string line = "Na calculadora: precisa de " + memoryText(memory.needed) +
                       " livres durante a instalação e ocupa " + memoryText(memory.installed) + " depois; " +
                       fitText(memory.needed, memory.series) + ".";
    if (memory.directory && memory.binaryObject)
        line += " O" + binaryObjectText(memory).substr(1) + directoryFigures(memory);
    else if (memory.directory)
        line += " O diretório sozinho: " + directoryFigures(memory);
    return withNote(line);
}

std::string directoryMemoryLine(const SetMemory& memory)
{
    if (!memory.directory)
        return memoryLine(memory);
    return withNote("Na calculadora: " + (memory.binaryObject ? binaryObjectText(memory) : "o diretório ") +
                    directoryFigures(memory));
}

} // namespace quelmaro
