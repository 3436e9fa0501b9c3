#pragma once
// A section's string, what the calculator holds for it, and the files that give it: built in one
// place, `walkString`, which every form is made from: the section files HP0000, HP0001, ... and the
// ASCII directory file (`writeSectionBody`), the string they give (`sectionString`), the binary
// directory's (`binaryString`), and through them the preview's and the check's (ImportedSection.h,
// OutputCheck.h).
//
// The string runs from the label line to the closing line (`stringClosing`), each line as the run
// writes it (`writtenLine`, as it is or mended, SafeSections.h). With line breaking, each content
// line is its screen lines (LineBreaking.h); the label line never is broken. The file gives the
// string between quotes, or mended, then the lines after the closing line.

#include "document/TextLines.h"
#include "output/GenerationOptions.h"
#include "output/OutputFile.h"
#include "output/SectionScan.h"

#include <functional>
#include <string>
#include <string_view>

namespace quelmaro {

// Where `walkString` hands a section's string.
class StringSink {
public:
    // Bytes of a line: the whole line, or one of its screen lines.
    virtual void write(std::string_view bytes) = 0;
    // The break after a line, and between two screen lines of one.
    virtual void lineBreak() = 0;
    // Content line i has been handed whole, with its break: every line but the closing one, which
    // is done once its caller has closed the string.
    virtual void lineDone(int /*i*/) {}

protected:
    ~StringSink() = default;
};

// Content line i as the section's file writes it, handed to `sink`: `writtenLine`, and with line
// breaking its screen lines, a break between two.
void walkLine(const TextLines& text, int i, const GenerationOptions& how, StringSink& sink);

// The section's string, handed to `sink`: the label line, its break, then each content line up to
// the closing one (`walkLine`), a break after each but the closing one; with no closing line, up
// to the last, whose break then ends the string. Returns the closing line, -1 for none.
int walkString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how, StringSink& sink);

// Writes the section into `file` after its header; `lineWritten(i)`, when given, follows each
// content line i. Returns whether the bytes end with a line break: they do when lines follow the
// closing quote. An unmended string goes straight into the file, however large.
bool writeSectionBody(OutputFile& file, const TextLines& text, const SectionSpan& span, const GenerationOptions& how,
                      const std::function<void(int)>& lineWritten);

// The same bytes as one string.
std::string sectionBody(const TextLines& text, const SectionSpan& span, const GenerationOptions& how);

// The string the section's file gives the calculator, as the file writes it: its lines joined by
// CR LF, or by `lineEnd`.
std::string sectionString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how,
                          std::string_view lineEnd = "\r\n");

// The section's string as a binary object holds it, arriving untranslated: the string the mended
// file gives the calculator (its lines whole, up to the mend's closing line, so that no text is left
// outside it), joined by LF.
std::string binaryString(const TextLines& text, const SectionSpan& span, const GenerationOptions& how);

} // namespace quelmaro
