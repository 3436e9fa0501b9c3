#pragma once
// The names a set is made of, in one place: its files' names (Original.txt, the section files
// HP0000, HP0001, ..., the installer instala), the label entries, the names the installer keeps on
// the calculator, and the translation scheme that the programs among the files need.

#include <string>
#include <string_view>

namespace quelmaro {

// The copy of the whole text.
inline constexpr std::string_view kOriginalFile = "Original.txt";
// The installer's file; the transfer stores its program on the calculator under the same name.
inline constexpr std::string_view kInstallerFile = "instala";

// The section number with zeros in front up to four digits: "0000" to "9999", then "10000" on.
std::string numberText(int number);
// "HP" and the number text: HP0000, HP0001, ..., HP10000.
std::string sectionFileName(int number);
// The number whose section file has this name (`sectionFileName(number) == name`), or -1.
int sectionFileNumber(std::string_view name);
// Whether a name has the section files' form, HP and four digits or more: a section file of an
// earlier set, whatever its number, and a variable that an installer may purge.
bool isSectionFileName(std::string_view name);
// Whether a folder's file of this name is a set's, the directory file aside: Original.txt, a
// section file or instala.
bool isSetFileName(std::string_view name);

// The label line without its last character; with indexing, "~" and the number text follow.
std::string labelEntry(std::string_view labelLine, bool indexing, int number);

// The variables the installer stores: the viewer, the list of the label entries it stores the
// sections under, and the list of the section files' names it takes them from.
inline constexpr std::string_view kViewerName = "VerTxt";
inline constexpr std::string_view kTargetListName = "LDestino";
inline constexpr std::string_view kSourceListName = "LOrigem";
// The name under which the installer's last PURGE removes itself, and so the name it must arrive
// under on the calculator: with the mend, the one the transfer gives it; without, INSTALA, as the
// installer has always been written.
constexpr std::string_view installerSelfName(bool safe)
{
    return safe ? kInstallerFile : std::string_view("INSTALA");
}
// The same read back from an installer's bytes: the name its last PURGE removes; empty when neither
// is there (a file that is no installer of ours).
std::string_view purgedInstallerName(std::string_view installer);
// The same, for an installer given piece by piece: only the line being read is kept.
class PurgedNameSearch {
public:
    void add(std::string_view piece);
    std::string_view name() const { return name_; }

private:
    std::string line_;
    std::string_view name_;
};
// Every name the installer and the viewer use themselves, the section files' aside.
inline constexpr std::string_view kInstallerNames[] = {kViewerName, kTargetListName, kSourceListName,
                                                       installerSelfName(false), installerSelfName(true)};

// The translation scheme under which the calculator reads the program delimiters "\<<" and "\>>"
// (its codes 171 and 187): the installer, the directory's viewer and the mend's program for a
// string with quotes load only under it.
inline constexpr char kProgramScheme = '3';

} // namespace quelmaro
