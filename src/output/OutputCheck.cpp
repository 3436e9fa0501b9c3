#include "output/OutputCheck.h"

#include "output/BinaryDirectoryCheck.h"
#include "output/CalculatorImport.h"
#include "output/CalculatorMemory.h"
#include "output/CalculatorNames.h"
#include "output/InstallerRun.h"
#include "output/MenuEntries.h"
#include "output/RepeatedNames.h"
#include "output/SectionFile.h"
#include "output/SectionScan.h"
#include "output/SetNames.h"
#include "output/ShownText.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>

namespace quelmaro {

namespace {

// A problem whose message `make` builds when asked for.
template <class Make> class Found final : public FoundProblem {
public:
    Found(ProblemKind kind, int section, int line, int column, AffectedSections affected, const Make& make)
        : FoundProblem(kind, section, line, column, affected), make_(make)
    {
    }
    std::string message() const override { return make_(); }

private:
    const Make& make_;
};

std::string quoted(std::string_view bytes)
{
    return "\"" + shown(bytes) + "\"";
}

// "3 a 7" for a run of items, "3 e 4" for two.
std::string runText(const std::string& first, const std::string& last, bool two)
{
    return first + (two ? " e " : " a ") + last;
}

// "a seção 3", "as seções 3 e 4" or "as seções 3 a 7", numbers from 0 shown from 1.
std::string sectionsText(int first, int last)
{
    if (first == last)
        return "a seção " + std::to_string(first + 1);
    return "as seções " + runText(std::to_string(first + 1), std::to_string(last + 1), last == first + 1);
}

// "não é instalada" or "não são instaladas", as many as `sectionsText` says.
std::string agreed(int first, int last, std::string_view one, std::string_view many)
{
    return std::string(first == last ? one : many);
}

// A problem of a label entry, found before the sections are visited: the installer's consequences
// depend on every entry.
struct LabelFinding {
    ProblemKind kind;
    int section;
    int other; // the object at fault, or the earlier section of a duplicate
};

// Whether a byte is one that the string's findings are about: a quote, a backslash, a code 128 to 159.
constexpr unsigned char marked(unsigned char c)
{
    return static_cast<unsigned char>((c == '"') | (c == '\\') | (static_cast<unsigned char>(c - 128) < 32));
}

// Whether the bytes hold any marked byte. Most text holds none: the test goes over blocks of 64
// bytes, in vector code.
bool holdsMarked(std::string_view bytes)
{
    constexpr std::size_t kBlock = 64;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    for (; n >= kBlock; p += kBlock, n -= kBlock) {
        unsigned char any = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            any |= marked(p[k]);
        if (any != 0)
            return true;
    }
    unsigned char any = 0;
    for (std::size_t k = 0; k < n; ++k)
        any |= marked(p[k]);
    return any != 0;
}

// The entries as the run writes them.
EntryList entriesAsWritten(const TextLines& text, const SectionScanner& sections, const GenerationOptions& options)
{
    EntryList list;
    EntryWriter entries(options.safe);
    list.reserve(sections.separators());
    for (SectionScanner::Pass pass = sections.pass(); const std::optional<SectionSpan> next = pass.next();)
        list.push_back(entries.next(writtenLine(text, next->label, options.safe), options.indexing, next->number));
    return list;
}

class Checker {
public:
    Checker(const TextLines& text, const CheckSettings& settings, const ProblemVisitor& visit)
        : text_(text), settings_(settings), options_(settings.options), visit_(visit), sections_(text),
          entries_(entriesAsWritten(text, sections_, settings.options))
    {
        objects_.reserve(entries_.size());
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            // Only an entry with a backslash may be held otherwise than written.
            if (entries_[k].find('\\') != std::string_view::npos)
                if (std::string held = importedBytes(entries_[k], kProgramScheme); held != entries_[k])
                    translatedEntries_.emplace(static_cast<int>(k), std::move(held));
            objects_.add(heldEntry(static_cast<int>(k)));
        }
    }

    void run()
    {
        lookAtStrings();
        findLabelProblems();
        checkInstaller();
        if (options_.directory)
            checkDirectory();
        auto finding = labelFindings_.begin();
        for (SectionScanner::Pass pass = sections_.pass(); const std::optional<SectionSpan> next = pass.next();) {
            const SectionSpan& span = *next;
            for (; finding != labelFindings_.end() && finding->section == span.number; ++finding)
                visitLabelFinding(*finding, span);
            checkString(span);
        }
    }

private:
    int count() const { return static_cast<int>(entries_.size()); }
    // Section s's entry as the calculator holds it.
    std::string_view heldEntry(int s) const
    {
        const auto translated = translatedEntries_.find(s);
        return translated != translatedEntries_.end() ? translated->second : entries_[static_cast<std::size_t>(s)];
    }
    std::span<const EntryObject> objects(int s) const { return objects_[static_cast<std::size_t>(s)]; }
    AffectedSections all() const { return count() > 0 ? AffectedSections{0, count() - 1} : AffectedSections{}; }

    template <class Make>
    void add(ProblemKind kind, int section, int line, int column, AffectedSections affected, const Make& make)
    {
        visit_(Found<Make>(kind, section, line, column, affected, make));
    }
    template <class Make> void addForInstaller(ProblemKind kind, AffectedSections affected, const Make& make)
    {
        add(kind, -1, -1, -1, affected, make);
    }

    void findLabelProblems()
    {
        // The sections in order, each with the latest earlier one of its entry.
        SectionScanner::Pass pass = sections_.pass();
        const auto entry = [&](std::size_t k) { return entries_[k]; };
        forLatestEqualBefore(entries_.size(), entry, [&](std::size_t, int other) {
            const SectionSpan span = *pass.next();
            const int s = span.number;
            const std::string_view line = text_.line(span.label);
            if (!options_.safe && !line.empty() && line.back() != ':')
                labelFindings_.push_back({ProblemKind::LabelWithoutColon, s, -1});
            const std::span<const EntryObject> objects = this->objects(s);
            // Blanks around one name are dropped too: the entry is not what was typed.
            if (objects.size() > 1 || objects[0].text() != heldEntry(s))
                labelFindings_.push_back({ProblemKind::NotOneName, s, -1});
            for (std::size_t k = 0; k < objects.size(); ++k) {
                const EntryObject& object = objects[k];
                const int at = static_cast<int>(k);
                if (object.kind == ObjectKind::Invalid || object.kind == ObjectKind::Number ||
                    object.kind == ObjectKind::String ||
                    (object.kind == ObjectKind::Name && isInstallerName(object.text()))) {
                    labelFindings_.push_back({ProblemKind::InvalidName, s, at});
                    break;
                }
                if (object.kind == ObjectKind::Command) {
                    labelFindings_.push_back({ProblemKind::BuiltinName, s, at});
                    break;
                }
            }
            if (other >= 0)
                labelFindings_.push_back({ProblemKind::DuplicateLabel, s, other});
        });
    }

    // The sections a label finding damages: its own, or for a duplicate the one it replaces.
    static AffectedSections affectedBy(const LabelFinding& finding)
    {
        const int s = finding.kind == ProblemKind::DuplicateLabel ? finding.other : finding.section;
        return {s, s};
    }

    void visitLabelFinding(const LabelFinding& finding, const SectionSpan& span)
    {
        const std::string_view entry = entries_[static_cast<std::size_t>(finding.section)];
        const auto object = [&] {
            return objects(finding.section)[static_cast<std::size_t>(finding.other)];
        };
        const auto add = [&](const auto& make) {
            this->add(finding.kind, finding.section, span.label, -1, affectedBy(finding), make);
        };
        switch (finding.kind) {
        case ProblemKind::LabelWithoutColon:
            add([&] {
                return "a linha do rótulo não termina com \":\": o último caractere se perde e a entrada do menu fica " +
                       quoted(entry);
            });
            break;
        case ProblemKind::NotOneName:
            add([&] {
                const std::span<const EntryObject> objects = this->objects(finding.section);
                if (objects.size() == 1)
                    return "o instalador lê o rótulo " + quoted(entry) + " como " + quoted(objects[0].text()) +
                           ", sem os espaços";
                std::string names;
                for (const EntryObject& o : objects)
                    names += (names.empty() ? "" : ", ") +
                             (o.kind == ObjectKind::String ? "a string " + quoted(o.text()) : quoted(o.text()));
                const bool allNames = std::all_of(objects.begin(), objects.end(),
                                                  [](const EntryObject& o) { return o.kind == ObjectKind::Name; });
                return "o instalador lê o rótulo " + quoted(entry) + " como vários " +
                       (allNames ? "nomes (" : "objetos (") + names + ") e não como um só nome";
            });
            break;
        case ProblemKind::InvalidName:
            add([&] {
                const EntryObject o = object();
                const std::string why = o.kind == ObjectKind::Invalid ? invalidReason(o)
                                        : o.kind == ObjectKind::Number ? "a calculadora lê um número"
                                        : o.kind == ObjectKind::String ? "a calculadora lê uma string"
                                                                       : quoted(o.text()) + " é um nome que o instalador usa";
                return quoted(o.text()) + " não é um nome válido na calculadora: " + why;
            });
            break;
        case ProblemKind::BuiltinName:
            add([&] {
                return quoted(object().text()) +
                       " é um comando da calculadora: o instalador não consegue gravar a seção nele, e escolhê-lo no "
                       "menu executa o comando";
            });
            break;
        case ProblemKind::DuplicateLabel:
            add([&] {
                return "o rótulo " + quoted(entry) + " já é o da seção " + std::to_string(finding.other + 1) +
                       ": esta seção a substitui na calculadora e o texto da seção " +
                       std::to_string(finding.other + 1) + " se perde";
            });
            break;
        default: break;
        }
    }

    void checkInstaller()
    {
        if (options_.transfer.scheme != kProgramScheme) {
            addForInstaller(ProblemKind::InstallerScheme, all(), [&] {
                return std::string("o instalador só carrega com o esquema de tradução ") + kProgramScheme +
                       " (escolhido: " + options_.transfer.scheme + "): nenhuma seção é instalada";
            });
            return;
        }
        if (count() == 0) {
            if (!options_.safe)
                addForInstaller(ProblemKind::NoSection, {}, [] {
                    return std::string("o texto não tem nenhuma seção: o instalador falha, porque a sua repetição "
                                       "roda uma vez mesmo sem seção");
                });
            return;
        }
        const std::vector<CutSectionFile> cutFiles = cutSectionFiles();
        const InstallerOutcome outcome = runInstaller(objects_, installerSelfName(options_.safe), cutFiles);
        if (!outcome.loads) {
            addForInstaller(ProblemKind::InstallerNotLoaded, all(), [&] {
                return "o instalador não carrega (o rótulo da seção " + std::to_string(outcome.notLoadingCulprit + 1) +
                       " não é um nome que ele leia): nenhuma seção é instalada";
            });
            return;
        }
        if (outcome.viewerReplacedBy >= 0)
            addForInstaller(ProblemKind::ViewerReplaced, all(), [&] {
                return "o texto da seção " + std::to_string(outcome.viewerReplacedBy + 1) +
                       " fica no lugar do visualizador " + std::string(kViewerName) +
                       ": nenhuma seção pode ser escolhida no menu";
            });
        if (outcome.stopsAt >= 0)
            addForInstaller(ProblemKind::InstallerStops, {outcome.stopsAt, count() - 1}, [&] {
                const int first = outcome.stopsAt;
                const int last = count() - 1;
                const std::string at = "o instalador para na seção " + std::to_string(first + 1);
                const std::string target = outcome.stopTargetKind == ObjectKind::String
                                               ? "na string " + quoted(outcome.stopTarget)
                                               : "em " + quoted(outcome.stopTarget);
                const std::string cut = "a calculadora lê o arquivo " + sectionFileName(first) + " como vários objetos";
                switch (outcome.stopStep) {
                case StopStep::Store:
                    return at + ", ao gravar " + target + ": " + sectionsText(first, last) + " " +
                           agreed(first, last, "não é instalada", "não são instaladas");
                case StopStep::Purge:
                    return at + ": " + cut + ", e ele não consegue apagar o penúltimo, " +
                           (outcome.stopTargetKind == ObjectKind::String ? std::string("uma string")
                                                                          : "o número " + quoted(outcome.stopTarget)) +
                           ", que não é um nome: " + sectionsText(first, last) + " " +
                           agreed(first, last, "não é instalada", "não são instaladas");
                case StopStep::Unforeseen:
                    return "o instalador pode parar na seção " + std::to_string(first + 1) + ": " + cut +
                           ", entre eles comandos ou nomes que ele executa; " + sectionsText(first, last) + " " +
                           agreed(first, last, "pode não ser instalada", "podem não ser instaladas");
                }
                return std::string();
            });
        reportDamageLeft(outcome);
    }

    // The directory file loads as one directory only when each entry is a name of its own, none
    // twice, and each section's file one object: the first that is not is named.
    void checkDirectory()
    {
        const auto addForDirectory = [&](const auto& make) {
            add(ProblemKind::DirectoryNotLoaded, -1, -1, -1, all(), make);
        };
        if (options_.transfer.scheme != kProgramScheme) {
            addForDirectory([&] {
                return "o diretório não carrega: o visualizador " + std::string(kViewerName) +
                       " precisa do esquema de tradução " + kProgramScheme + " (escolhido: " +
                       options_.transfer.scheme + ")";
            });
            return;
        }
        const std::vector<int> earlier = latestEqualBefore(
            entries_.size(), [&](std::size_t k) { return heldEntry(static_cast<int>(k)); });
        for (SectionScanner::Pass pass = sections_.pass(); const std::optional<SectionSpan> next = pass.next();) {
            const SectionSpan& span = *next;
            const int s = span.number;
            const std::string_view held = heldEntry(s);
            const std::string_view entry = entries_[static_cast<std::size_t>(s)];
            const std::span<const EntryObject> objects = this->objects(s);
            if (objects.size() != 1 || objects[0].kind != ObjectKind::Name || objects[0].text() != held ||
                isInstallerName(held)) {
                addForDirectory([&] {
                    return "o diretório não carrega: a entrada " + quoted(entry) + " da seção " +
                           std::to_string(s + 1) + " não pode ser o nome de uma variável dele";
                });
                return;
            }
            // The first repeated entry: the one before it is the only one.
            if (const int other = earlier[static_cast<std::size_t>(s)]; other >= 0) {
                addForDirectory([&] {
                    return "o diretório não carrega: a entrada " + quoted(entry) + " da seção " +
                           std::to_string(s + 1) + " é a mesma da seção " + std::to_string(other + 1);
                });
                return;
            }
            if (!holdsOneObject(span)) {
                addForDirectory([&] {
                    return "o diretório não carrega: a seção " + std::to_string(s + 1) +
                           " não fica nele como uma só string (aspas no texto, ou linhas depois das aspas que a "
                           "fecham, são lidas como outros objetos)";
                });
                return;
            }
        }
    }

    // Whether the section's file holds its string alone: no quote inside it, none that a translated
    // sequence makes, and no line after the closing quote. The mend's program under scheme 3 is one
    // object whatever the text holds; under the other schemes the mend doubles backslashes, and
    // leaves the quotes.
    bool holdsOneObject(const SectionSpan& span) const
    {
        const bool safe = options_.safe;
        if (safe && options_.transfer.scheme == kProgramScheme)
            return true;
        const auto quoteIn = [&](int line) {
            const std::string_view bytes = writtenLine(text_, line, safe);
            if (bytes.find('"') != std::string_view::npos)
                return true;
            if (safe)
                return false;
            const std::vector<TranslatedSequence> sequences = translatedSequences(bytes, options_.transfer.scheme);
            return std::any_of(sequences.begin(), sequences.end(),
                               [](const TranslatedSequence& t) { return t.code == '"'; });
        };
        if (quoteIn(span.label))
            return false;
        const int closing = stringClosing(text_, span, safe);
        const int lastInString = closing < 0 ? span.end - 1 : closing;
        for (int j = span.firstContent; j < span.end; ++j)
            if (j <= lastInString ? quoteIn(j) : !text_.line(j).empty())
                return false;
        return true;
    }

    // The sections whose file the calculator reads as something else than one string.
    std::vector<CutSectionFile> cutSectionFiles() const
    {
        std::vector<CutSectionFile> cut;
        SectionFileReader reader(objects_);
        for (SectionScanner::Pass pass = sections_.pass(); const std::optional<SectionSpan> next = pass.next();) {
            const SectionSpan& span = *next;
            if (!mayBeCut(span) || holdsOneObject(span))
                continue;
            const std::string held = importedBytes(sectionBody(text_, span, options_), options_.transfer.scheme);
            if (std::optional<CutSectionFile> file = reader.read(span.number, held))
                cut.push_back(std::move(*file));
        }
        return cut;
    }

    // Whether the section's file may hold more than its string: most hold no marked byte, and no
    // line after the closing quote.
    bool mayBeCut(const SectionSpan& span) const
    {
        const int closing = stringClosing(text_, span, options_.safe);
        const int lastInString = closing < 0 ? span.end - 1 : closing;
        for (int j = lastInString + 1; j < span.end; ++j)
            if (!text_.line(j).empty())
                return true;
        return looks_[static_cast<std::size_t>(span.number)].marked;
    }

    // The damaged sections that no other finding names, in runs of the same damage.
    void reportDamageLeft(const InstallerOutcome& outcome)
    {
        std::vector<char> named(entries_.size(), 0);
        for (const LabelFinding& finding : labelFindings_) {
            const AffectedSections affected = affectedBy(finding);
            named[static_cast<std::size_t>(affected.first)] = 1;
        }
        // A cut file's damage is the file's, not the label's: told whatever the label findings say.
        const auto left = [&](int s) {
            const Arrival a = outcome.sections[static_cast<std::size_t>(s)];
            return a == Arrival::LastObject ||
                   (named[static_cast<std::size_t>(s)] == 0 && (a == Arrival::OtherText || a == Arrival::NoText));
        };
        for (int s = 0; s < count();) {
            if (!left(s)) {
                ++s;
                continue;
            }
            const Arrival arrival = outcome.sections[static_cast<std::size_t>(s)];
            int last = s;
            while (last + 1 < count() && left(last + 1) && outcome.sections[static_cast<std::size_t>(last + 1)] == arrival)
                ++last;
            const int first = s;
            if (arrival == Arrival::LastObject)
                addForInstaller(ProblemKind::SectionsWithoutText, {first, last}, [&] {
                    return sectionsText(first, last) + " " + agreed(first, last, "fica", "ficam") +
                           " só com o último dos objetos que a calculadora lê no seu arquivo; " +
                           (first == last ? "o arquivo " + sectionFileName(first) + " fica"
                                          : "os arquivos " +
                                                runText(sectionFileName(first), sectionFileName(last), last == first + 1) +
                                                " ficam") +
                           " na calculadora, e os outros objetos na pilha";
                });
            else if (arrival == Arrival::OtherText)
                addForInstaller(ProblemKind::SectionsOutOfStep, {first, last}, [&] {
                    return "a lista de rótulos sai do passo: " + sectionsText(first, last) + " " +
                           agreed(first, last, "recebe", "recebem") + " o texto de outra seção";
                });
            else
                addForInstaller(ProblemKind::SectionsWithoutText, {first, last}, [&] {
                    return sectionsText(first, last) + " " + agreed(first, last, "fica", "ficam") +
                           " sem o seu texto na calculadora";
                });
            s = last + 1;
        }
    }

    // Whether the mend leaves a problem of this kind in the section's string.
    bool mended(ProblemKind kind) const
    {
        if (!options_.safe)
            return false;
        switch (kind) {
        case ProblemKind::Backslash: return true;
        case ProblemKind::Quote:
        case ProblemKind::OpenString: return options_.transfer.scheme == kProgramScheme;
        default: return false;
        }
    }

    // The characters of one label or content line of the string, in the order of the line. A
    // translated sequence starts with a backslash, which is neither a quote nor a symbol: a column
    // has one problem at most.
    void scanLine(int section, int line)
    {
        const std::string_view bytes = writtenLine(text_, line, options_.safe);
        if (!holdsMarked(bytes))
            return;
        const bool backslash = bytes.find('\\') != std::string_view::npos;
        const AffectedSections own{section, section};
        const std::vector<TranslatedSequence> sequences =
            !backslash || mended(ProblemKind::Backslash) ? std::vector<TranslatedSequence>{}
                                                         : translatedSequences(bytes, options_.transfer.scheme);
        auto sequence = sequences.begin();
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const int column = static_cast<int>(k);
            const auto c = static_cast<unsigned char>(bytes[k]);
            if (sequence != sequences.end() && sequence->at == k) {
                const TranslatedSequence& found = *sequence++;
                add(ProblemKind::Backslash, section, line, column, {}, [&] {
                    return "a calculadora troca \"" + std::string(bytes.substr(found.at, found.length)) +
                           "\" pelo caractere " + characterText(found.code);
                });
            } else if (c == '"') {
                if (!mended(ProblemKind::Quote))
                    add(ProblemKind::Quote, section, line, column, own, [] {
                        return std::string(
                            "aspas (\") encerram a string da seção antes da hora; o resto é lido como comandos");
                    });
            } else if (c >= 128 && c <= 159 && !settings_.typedSymbols) {
                add(ProblemKind::CalculatorSymbol, section, line, column, {}, [&] {
                    return "o caractere de código " + std::to_string(c) + " aparece na calculadora como \"" +
                           shown(bytes.substr(k, 1)) + "\"";
                });
            }
        }
    }

    // What the lines first to last (of the text) may hold that their lines must be looked at for.
    struct LinesToLookAt {
        bool marked = false; // a marked byte
        bool longLine = false; // a line longer than reading takes
    };
    // Lines that lie one after the other in the text that was split are tested in one go, line
    // breaks and all: a long line's bytes past what reading sees may make `marked` true where it is not.
    LinesToLookAt linesToLookAt(int first, int last) const
    {
        LinesToLookAt found;
        last = std::min(last, text_.count() - 1);
        if (first > last)
            return found;
        if (!text_.splitText().empty()) {
            const char* const from = text_.fullLine(first).data();
            const std::string_view end = text_.fullLine(last);
            const std::string_view bytes(from, static_cast<std::size_t>(end.data() + end.size() - from));
            found.marked = holdsMarked(bytes);
            found.longLine = bytes.size() > kLineReadLimit;
            return found;
        }
        for (int j = first; j <= last; ++j) {
            found.marked = found.marked || holdsMarked(writtenLine(text_, j, options_.safe));
            found.longLine = found.longLine || text_.fullLine(j).size() > kLineReadLimit;
        }
        return found;
    }

    // What each section's string holds to be looked at for, in one pass that the installer's run
    // and the strings' findings share.
    void lookAtStrings()
    {
        looks_.reserve(entries_.size());
        for (SectionScanner::Pass pass = sections_.pass(); const std::optional<SectionSpan> next = pass.next();) {
            const SectionSpan& span = *next;
            const int closing = stringClosing(text_, span, options_.safe);
            looks_.push_back(linesToLookAt(span.label, closing < 0 ? span.end - 1 : closing));
        }
    }

    void checkString(const SectionSpan& span)
    {
        const int s = span.number;
        const int closing = stringClosing(text_, span, options_.safe);
        const int lastInString = closing < 0 ? span.end - 1 : closing;
        // Most sections hold neither a marked byte nor a long line: their string's lines are passed over.
        const LinesToLookAt look = looks_[static_cast<std::size_t>(s)];
        if (span.label < text_.count()) {
            if (look.longLine)
                checkLength(s, span.label);
            if (look.marked)
                scanLine(s, span.label);
        }
        int quotes = look.marked ? countQuotes(writtenLine(text_, span.label, options_.safe)) : 0;
        const int firstLooked = look.marked || look.longLine ? span.firstContent : std::max(span.firstContent, lastInString + 1);
        for (int j = firstLooked; j < span.end; ++j) {
            if (j <= lastInString) {
                if (look.longLine)
                    checkLength(s, j);
                if (look.marked) {
                    scanLine(s, j);
                    quotes += countQuotes(writtenLine(text_, j, options_.safe));
                }
            } else if (!text_.line(j).empty()) {
                add(ProblemKind::OutsideString, s, j, -1, {s, s}, [] {
                    return std::string("a linha fica depois das aspas que fecham a string e é lida como comandos "
                                       "(deixe vazia a linha antes do separador)");
                });
            }
        }
        // The file holds the opening quote, the quotes of the string and the closing quote: with an
        // odd number in between, the last quote opens a string that nothing closes.
        if (quotes % 2 != 0 && !mended(ProblemKind::OpenString))
            add(ProblemKind::OpenString, s, span.separator, -1, {s, s}, [&] {
                return "a string da seção fica aberta: ela tem " + std::to_string(quotes) + " aspas, um número ímpar";
            });
    }

    // A line longer than reading takes is cut in the section's file; the mend writes it whole.
    void checkLength(int section, int line)
    {
        const std::size_t length = text_.fullLine(line).size();
        if (options_.safe || length <= kLineReadLimit)
            return;
        add(ProblemKind::LineCut, section, line, -1, {section, section}, [length] {
            return "a linha tem " + std::to_string(length) + " caracteres: só os primeiros " +
                   std::to_string(kLineReadLimit) + " vão para a calculadora";
        });
    }

    static int countQuotes(std::string_view bytes)
    {
        return static_cast<int>(std::count(bytes.begin(), bytes.end(), '"'));
    }

    const TextLines& text_;
    const CheckSettings& settings_;
    const GenerationOptions& options_;
    const ProblemVisitor& visit_;
    SectionScanner sections_; // the passes over the sections, without a list of them
    EntryList entries_; // as the run writes them
    std::unordered_map<int, std::string> translatedEntries_; // those the calculator holds otherwise
    EntryReadings objects_; // the held entries as the installer reads them
    std::vector<LabelFinding> labelFindings_;
    std::vector<LinesToLookAt> looks_; // per section
};

// The set as the installer takes it, for the set as a whole (the directory file's name is not known
// here): before the checker's own tables are made, so that the two do not add up.
void checkMemory(const TextLines& text, const CheckSettings& settings, const ProblemVisitor& visit)
{
    if (settings.sizeSet)
        checkSetMemory(estimateMemory(text, {.options = settings.options, .directoryName = {}}), settings.options,
                       visit);
}

} // namespace

void checkSetMemory(const SetMemory& memory, const GenerationOptions& options, const ProblemVisitor& visit)
{
    if (options.binary)
        return;
    const MemoryFit fit = memoryFit(memory.needed, memory.series);
    if (fit == MemoryFit::FitsEvery)
        return;
    const auto message = [&] {
        return "o conjunto precisa de " + memoryText(memory.needed) + " livres durante a instalação (ocupa " +
               memoryText(memory.installed) + " depois): " + fitText(memory.needed, memory.series) + "; " +
               std::string(kLessWhenHolding);
    };
    visit(Found(fit == MemoryFit::TooLarge ? ProblemKind::SetTooLarge : ProblemKind::SetNeedsMoreMemory, -1, -1, -1,
                AffectedSections{}, message));
}

Severity severityOf(ProblemKind kind)
{
    return kind == ProblemKind::Backslash || kind == ProblemKind::CalculatorSymbol ||
                   kind == ProblemKind::SetNeedsMoreMemory || kind == ProblemKind::EntryRenamed ||
                   kind == ProblemKind::Needs48GSeries
               ? Severity::Notice
               : Severity::Error;
}

void checkOutput(const TextLines& text, const CheckSettings& settings, const ProblemVisitor& visit)
{
    if (settings.options.binary) {
        checkBinaryDirectory(text, settings, visit);
        return;
    }
    checkMemory(text, settings, visit);
    Checker(text, settings, visit).run();
}

std::vector<OutputProblem> checkOutput(const TextLines& text, const CheckSettings& settings)
{
    std::vector<OutputProblem> problems;
    checkOutput(text, settings, [&](const FoundProblem& p) { problems.push_back(p.withMessage()); });
    return problems;
}

std::string describeProblem(const OutputProblem& problem)
{
    std::string place;
    if (problem.section < 0)
        place = problem.kind == ProblemKind::DirectoryNotLoaded || problem.kind == ProblemKind::Needs48GSeries ||
                        problem.kind == ProblemKind::BinaryForSSeries
                    ? "Diretório"
                : problem.kind == ProblemKind::SetTooLarge || problem.kind == ProblemKind::SetNeedsMoreMemory
                    ? "Memória"
                    : "Instalador";
    else {
        place = "Seção " + std::to_string(problem.section + 1) + ", linha " + std::to_string(problem.line + 1);
        if (problem.column >= 0)
            place += ", coluna " + std::to_string(problem.column + 1);
    }
    return place + ": " + problem.message;
}

} // namespace quelmaro
