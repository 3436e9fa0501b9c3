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

EntryObject readObject(std::string_view text)
{
    EntryObject object{std::string(text), ObjectKind::Name, {}};
    const auto invalid = [&](std::string why) {
        object.kind = ObjectKind::Invalid;
        object.why = std::move(why);
        return object;
    };
    if (std::find(std::begin(kStructureWords), std::end(kStructureWords), text) != std::end(kStructureWords))
        return invalid("\"" + shown(text) + "\" é uma palavra da linguagem da calculadora");
    if (isBuiltinName(text)) {
        object.kind = ObjectKind::Command;
        return object;
    }
    if (isRealNumber(text)) {
        object.kind = ObjectKind::Number;
        return object;
    }
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isNameCharacter(c))
            return invalid(c < 32 || c == 127 ? "um nome não pode ter o caractere de controle " + characterText(c)
                                              : "um nome não pode ter o caractere " + characterText(c));
    }
    if (!isNameStart(static_cast<unsigned char>(text[0])))
        return invalid("um nome não pode começar com " + characterText(static_cast<unsigned char>(text[0])));
    if (text.size() > kMaxNameLength)
        return invalid("um nome tem no máximo " + std::to_string(kMaxNameLength) + " caracteres");
    return object;
}

// What a variable holds while the installer runs: a section's text (its number), or these.
constexpr int kViewer = -1;
constexpr int kList = -2;
constexpr int kNoVariable = -3; // no variable of that name

// Appends the objects of one entry.
void readEntry(std::string_view entry, std::vector<EntryObject>& objects)
{
    const std::size_t before = objects.size();
    std::size_t k = 0;
    while (k < entry.size()) {
        if (entry[k] == ' ') {
            ++k;
            continue;
        }
        const std::size_t end = std::min(entry.find(' ', k), entry.size());
        objects.push_back(readObject(entry.substr(k, end - k)));
        k = end;
    }
    if (objects.size() == before)
        objects.push_back({std::string(entry), ObjectKind::Invalid, "o rótulo está vazio"});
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

void EntryReadings::add(std::string_view entry)
{
    readEntry(entry, objects_);
    ends_.push_back(objects_.size());
}

InstallerOutcome runInstaller(const EntryReadings& entries, std::string_view ownName)
{
    const int count = static_cast<int>(entries.size());
    InstallerOutcome outcome;
    outcome.sections.assign(entries.size(), Arrival::Intact);

    // LDestino as the reader builds it: every object of every entry, in order.
    const std::vector<EntryObject>& targets = entries.objects();
    for (int s = 0; s < count && outcome.loads; ++s)
        for (const EntryObject& object : entries[static_cast<std::size_t>(s)])
            if (object.kind == ObjectKind::Invalid) {
                outcome.loads = false;
                outcome.notLoadingCulprit = s;
            }
    if (!outcome.loads) {
        outcome.sections.assign(entries.size(), Arrival::NotInstalled);
        return outcome;
    }

    // Every name the run meets as a number, so that it looks each one up once: section s's file
    // name is s, the other names are numbered after the sections. The names are the objects of
    // LDestino, then VerTxt, LDestino, LOrigem and the installer's own.
    std::vector<std::string_view> names;
    names.reserve(targets.size() + 4);
    for (const EntryObject& target : targets)
        names.push_back(target.text);
    for (const std::string_view name : {kViewerName, kTargetListName, kSourceListName, ownName})
        names.push_back(name);
    const std::vector<int> earlier = latestEqualBefore(names);
    std::vector<int> numbers(names.size());
    int next = count;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int file = fileNumber(names[k], count);
        numbers[k] = file >= 0 ? file : earlier[k] >= 0 ? numbers[static_cast<std::size_t>(earlier[k])] : next++;
    }
    const int viewerName = numbers[targets.size()];
    const int toList = numbers[targets.size() + 1];
    const int fromList = numbers[targets.size() + 2];
    const int installerName = numbers[targets.size() + 3];

    std::vector<int> variables(static_cast<std::size_t>(next), kNoVariable);
    const auto value = [&](int name) -> int& { return variables[static_cast<std::size_t>(name)]; };
    for (int s = 0; s < count; ++s)
        value(s) = s;
    value(viewerName) = kViewer;
    value(toList) = kList;
    value(fromList) = kList;

    for (int s = 0; s < count && outcome.stopsAt < 0; ++s) {
        const std::size_t index = static_cast<std::size_t>(s);
        const auto stop = [&](std::string target) {
            outcome.stopsAt = s;
            outcome.stopTarget = std::move(target);
        };
        if (value(fromList) != kList) {
            stop(std::string(kSourceListName));
            break;
        }
        // EVAL leaves what the section's file variable holds; a name that holds nothing fails PURGE.
        if (value(s) == kNoVariable) {
            stop(sectionFileName(s));
            break;
        }
        const int held = std::exchange(value(s), kNoVariable);
        if (value(toList) != kList || index >= targets.size() || targets[index].kind != ObjectKind::Name) {
            stop(index < targets.size() ? targets[index].text : std::string(kTargetListName));
            break;
        }
        if (numbers[index] == viewerName && outcome.viewerReplacedBy < 0)
            outcome.viewerReplacedBy = s;
        value(numbers[index]) = held;
    }
    if (outcome.stopsAt < 0) {
        for (const int name : {fromList, toList, installerName})
            value(name) = kNoVariable;
    } else {
        for (int s = outcome.stopsAt; s < count; ++s)
            outcome.sections[static_cast<std::size_t>(s)] = Arrival::NotInstalled;
    }

    const bool viewer = value(viewerName) == kViewer;
    const int end = outcome.stopsAt < 0 ? count : outcome.stopsAt;
    for (int s = 0; s < end; ++s) {
        const std::size_t index = static_cast<std::size_t>(s);
        const std::span<const EntryObject> objects = entries[index];
        // The section's text is looked for under its entry's one name.
        const std::size_t first = static_cast<std::size_t>(objects.data() - targets.data());
        const int held =
            objects.size() == 1 && objects[0].kind == ObjectKind::Name ? value(numbers[first]) : kNoVariable;
        Arrival& arrival = outcome.sections[index];
        if (held < 0)
            arrival = Arrival::NoText;
        else if (held != s)
            arrival = Arrival::OtherText;
        else if (!viewer)
            arrival = Arrival::NotShown;
    }
    return outcome;
}

} // namespace quelmaro
