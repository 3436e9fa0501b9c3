#include "output/InstallerRun.h"

#include "output/CalculatorNames.h"
#include "output/RepeatedNames.h"
#include "output/SetNames.h"
#include "output/ShownText.h"

#include <algorithm>
#include <utility>

namespace quelmaro {

namespace {

constexpr std::string_view kStructureWords[] = {
    "IF", "THEN", "ELSE", "END", "CASE", "IFERR", "FOR", "START", "NEXT", "STEP",
    "DO", "UNTIL", "WHILE", "REPEAT",
};

bool isStructureWord(std::string_view text)
{
    return std::find(std::begin(kStructureWords), std::end(kStructureWords), text) != std::end(kStructureWords);
}

// Why a word that is no command or number is no name either; empty when it is one.
std::string notAName(std::string_view text)
{
    if (isStructureWord(text))
        return "\"" + shown(text) + "\" é uma palavra da linguagem da calculadora";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isNameCharacter(c))
            return c < 32 || c == 127 ? "um nome não pode ter o caractere de controle " + characterText(c)
                                      : "um nome não pode ter o caractere " + characterText(c);
    }
    if (!isNameStart(static_cast<unsigned char>(text[0])))
        return "um nome não pode começar com " + characterText(static_cast<unsigned char>(text[0]));
    if (text.size() > kMaxNameLength)
        return "um nome tem no máximo " + std::to_string(kMaxNameLength) + " caracteres";
    return {};
}

bool isName(std::string_view text)
{
    if (isStructureWord(text))
        return false;
    for (char ch : text)
        if (!isNameCharacter(static_cast<unsigned char>(ch)))
            return false;
    return isNameStart(static_cast<unsigned char>(text[0])) && text.size() <= kMaxNameLength;
}

EntryObject readObject(std::string_view text)
{
    if (!isStructureWord(text) && isBuiltinName(text))
        return {text, ObjectKind::Command};
    if (!isStructureWord(text) && isRealNumber(text))
        return {text, ObjectKind::Number};
    return {text, isName(text) ? ObjectKind::Name : ObjectKind::Invalid};
}

// What a variable holds while the installer runs: a section's text (its number), or these.
constexpr int kViewer = -1;
constexpr int kList = -2;
constexpr int kNoVariable = -3; // no variable of that name
constexpr int kCutFile = -4;    // a section's file cut into objects: the program of them
// The last object of section s's cut file.
constexpr int lastObjectOf(int s)
{
    return -10 - s;
}

// Reads the objects of an entry, or of a file's text, handing each to `add`: in a file line breaks
// and tabs are blanks too, and a string left open runs to the end; in an entry a quote without its
// pair is part of the word it is in, which no name may hold.
template <class Add> void readObjects(std::string_view text, bool file, const Add& add)
{
    const auto blank = [&](char c) { return c == ' ' || (file && (c == '\r' || c == '\n' || c == '\t')); };
    const bool quotesPaired = file || std::count(text.begin(), text.end(), '"') % 2 == 0;
    std::size_t k = 0;
    while (k < text.size()) {
        if (blank(text[k])) {
            ++k;
            continue;
        }
        if (text[k] == '"' && quotesPaired) {
            const std::size_t end = std::min(text.find('"', k + 1), text.size());
            add(EntryObject{text.substr(k + 1, end - k - 1), ObjectKind::String});
            k = std::min(end + 1, text.size());
            continue;
        }
        std::size_t end = k + 1;
        while (end < text.size() && !blank(text[end]) && !(text[end] == '"' && quotesPaired))
            ++end;
        if (const std::size_t number = realNumberLength(text.substr(k, end - k)); number > 0)
            end = k + number;
        add(readObject(text.substr(k, end - k)));
        k = end;
    }
}

void readEntry(std::string_view entry, std::vector<EntryObject>& objects)
{
    const std::size_t before = objects.size();
    readObjects(entry, false, [&](EntryObject&& o) { objects.push_back(std::move(o)); });
    if (objects.size() == before)
        objects.push_back({entry, ObjectKind::Invalid});
}

// The section whose file has this name, or -1.
int fileNumber(std::string_view name, int sections)
{
    const int number = sectionFileNumber(name);
    return number < sections ? number : -1;
}

} // namespace

std::vector<EntryObject> entryObjects(std::string_view entry)
{
    std::vector<EntryObject> objects;
    readEntry(entry, objects);
    return objects;
}

std::string invalidReason(const EntryObject& object)
{
    // An entry of blanks alone is read as no object.
    if (object.text().find_first_not_of(' ') == std::string_view::npos)
        return "o rótulo está vazio";
    return notAName(object.text());
}

std::optional<std::string> lastString(std::string_view held)
{
    std::optional<EntryObject> last;
    readObjects(held, true, [&](EntryObject&& o) { last = o; });
    if (!last || last->kind != ObjectKind::String)
        return std::nullopt;
    return std::string(last->text());
}

std::optional<CutSectionFile> SectionFileReader::read(int section, std::string_view held)
{
    CutSectionFile file{section, 0, true, {}, ObjectKind::Name};
    bool oneString = true;
    EntryObject beforeLast{{}, ObjectKind::Name};
    EntryObject last{{}, ObjectKind::Name};
    readObjects(held, true, [&](EntryObject&& o) {
        if (file.foreseen && o.kind == ObjectKind::Name) {
            if (names_.empty())
                for (const EntryObject& target : entries_.objects())
                    if (target.kind == ObjectKind::Name)
                        names_.insert(target.text());
            file.foreseen = !isInstallerName(o.text()) && !names_.contains(o.text());
        } else if (o.kind == ObjectKind::Command || o.kind == ObjectKind::Invalid) {
            file.foreseen = false;
        }
        oneString = file.objects == 0 && o.kind == ObjectKind::String;
        ++file.objects;
        beforeLast = std::exchange(last, o);
    });
    if (oneString)
        return std::nullopt;
    file.beforeLastText = beforeLast.text();
    file.beforeLastKind = beforeLast.kind;
    return file;
}

void EntryReadings::add(std::string_view entry)
{
    const std::size_t before = objects_.size();
    readEntry(entry, objects_);
    if (ends_.empty() && objects_.size() == before + 1)
        ++single_;
    else
        ends_.push_back(static_cast<std::uint32_t>(objects_.size()));
}

namespace {

// The installer's run, step by step, over the variables it meets: each name is a number (section
// s's file name is s, the other names are numbered after the sections), each variable a value.
class Run {
public:
    Run(const EntryReadings& entries, std::string_view ownName, std::span<const CutSectionFile> cutFiles)
        : entries_(entries), targets_(entries.objects()), cutFiles_(cutFiles), count_(static_cast<int>(entries.size()))
    {
        outcome_.sections.assign(entries.size(), Arrival::Intact);
        if (!loads())
            return;
        numberNames(ownName);
        storeLists();
        moveSections();
        finish();
        judgeArrivals();
    }

    InstallerOutcome outcome() && { return std::move(outcome_); }

private:
    // The reader builds LDestino from every object of every entry; one it cannot read, and the
    // installer does not load.
    bool loads()
    {
        for (int s = 0; s < count_; ++s)
            for (const EntryObject& object : entries_[static_cast<std::size_t>(s)])
                if (object.kind == ObjectKind::Invalid) {
                    outcome_.loads = false;
                    outcome_.notLoadingCulprit = s;
                    outcome_.sections.assign(entries_.size(), Arrival::NotInstalled);
                    return false;
                }
        return true;
    }

    // Every name the run meets as a number, so that it looks each one up once: the objects of
    // LDestino, then VerTxt, LDestino, LOrigem and the installer's own.
    void numberNames(std::string_view ownName)
    {
        const std::string_view own[] = {kViewerName, kTargetListName, kSourceListName, ownName};
        const std::size_t targets = targets_.size();
        const auto name = [&](std::size_t k) { return k < targets ? targets_[k].text() : own[k - targets]; };
        const std::size_t names = targets + std::size(own);
        numbers_.resize(names);
        int next = count_;
        forLatestEqualBefore(names, name, [&](std::size_t k, int earlier) {
            const int file = fileNumber(name(k), count_);
            numbers_[k] = file >= 0 ? file : earlier >= 0 ? numbers_[static_cast<std::size_t>(earlier)] : next++;
        });
        viewerName_ = numbers_[targets_.size()];
        toList_ = numbers_[targets_.size() + 1];
        fromList_ = numbers_[targets_.size() + 2];
        installerName_ = numbers_[targets_.size() + 3];
        variables_.assign(static_cast<std::size_t>(next), kNoVariable);
    }

    int& value(int name) { return variables_[static_cast<std::size_t>(name)]; }

    // What the transfer and the program's first rows leave: the section files, the viewer, the lists.
    void storeLists()
    {
        for (int s = 0; s < count_; ++s)
            value(s) = s;
        value(viewerName_) = kViewer;
        value(toList_) = kList;
        value(fromList_) = kList;
    }

    // The loop: HPnnnn EVAL, HPnnnn PURGE, (LDestino I GET) STO, up to the first step that fails.
    void moveSections()
    {
        auto cut = cutFiles_.begin();
        for (int s = 0; s < count_; ++s) {
            const std::size_t index = static_cast<std::size_t>(s);
            const auto stop = [&](StopStep step, std::string target, ObjectKind kind) {
                outcome_.stopsAt = s;
                outcome_.stopStep = step;
                outcome_.stopTarget = std::move(target);
                outcome_.stopTargetKind = kind;
            };
            if (value(fromList_) != kList)
                return stop(StopStep::Store, std::string(kSourceListName), ObjectKind::Name);
            // EVAL leaves what the section's file variable holds; a name that holds nothing fails PURGE.
            if (value(s) == kNoVariable)
                return stop(StopStep::Store, sectionFileName(s), ObjectKind::Name);
            int held = 0;
            if (cut != cutFiles_.end() && cut->section == s) {
                const CutSectionFile& file = *cut++;
                if (!file.foreseen)
                    return stop(StopStep::Unforeseen, sectionFileName(s), ObjectKind::Name);
                // PURGE takes the object before the last; with one object, the file's name.
                if (file.objects >= 2) {
                    if (file.beforeLastKind != ObjectKind::Name)
                        return stop(StopStep::Purge, file.beforeLastText, file.beforeLastKind);
                    value(s) = kCutFile;
                } else {
                    value(s) = kNoVariable;
                }
                held = lastObjectOf(s);
            } else {
                held = std::exchange(value(s), kNoVariable);
            }
            if (value(toList_) != kList || index >= targets_.size() || targets_[index].kind != ObjectKind::Name)
                return index < targets_.size()
                           ? stop(StopStep::Store, std::string(targets_[index].text()), targets_[index].kind)
                           : stop(StopStep::Store, std::string(kTargetListName), ObjectKind::Name);
            if (numbers_[index] == viewerName_ && outcome_.viewerReplacedBy < 0)
                outcome_.viewerReplacedBy = s;
            value(numbers_[index]) = held;
        }
    }

    // A run to its end purges its lists and itself; a stopped one leaves the later sections.
    void finish()
    {
        if (outcome_.stopsAt < 0) {
            for (const int name : {fromList_, toList_, installerName_})
                value(name) = kNoVariable;
            return;
        }
        for (int s = outcome_.stopsAt; s < count_; ++s)
            outcome_.sections[static_cast<std::size_t>(s)] = Arrival::NotInstalled;
    }

    // Each installed section's text is looked for under its entry's one name.
    void judgeArrivals()
    {
        const bool viewer = value(viewerName_) == kViewer;
        const int end = outcome_.stopsAt < 0 ? count_ : outcome_.stopsAt;
        for (int s = 0; s < end; ++s) {
            const std::size_t index = static_cast<std::size_t>(s);
            const std::span<const EntryObject> objects = entries_[index];
            const std::size_t first = static_cast<std::size_t>(objects.data() - targets_.data());
            const int held =
                objects.size() == 1 && objects[0].kind == ObjectKind::Name ? value(numbers_[first]) : kNoVariable;
            // Where the run stored the section: its entry's first object when the entries are in step.
            const int stored = targets_[index].kind == ObjectKind::Name ? value(numbers_[index]) : kNoVariable;
            Arrival& arrival = outcome_.sections[index];
            if (stored == lastObjectOf(s) || held == lastObjectOf(s))
                arrival = Arrival::LastObject;
            else if (held < 0)
                arrival = Arrival::NoText;
            else if (held != s)
                arrival = Arrival::OtherText;
            else if (!viewer)
                arrival = Arrival::NotShown;
        }
    }

    const EntryReadings& entries_;
    const std::vector<EntryObject>& targets_;
    const std::span<const CutSectionFile> cutFiles_;
    const int count_;
    InstallerOutcome outcome_;
    std::vector<int> numbers_;   // per name met: the objects of LDestino, then the four of its own
    std::vector<int> variables_; // per name's number: what its variable holds
    int viewerName_ = 0;
    int toList_ = 0;
    int fromList_ = 0;
    int installerName_ = 0;
};

} // namespace

InstallerOutcome runInstaller(const EntryReadings& entries, std::string_view ownName,
                              std::span<const CutSectionFile> cutFiles)
{
    return Run(entries, ownName, cutFiles).outcome();
}

} // namespace quelmaro
