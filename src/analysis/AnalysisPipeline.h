#pragma once
// The text analysis as a pipeline: the text goes in one line at a time and the result comes out one
// line at a time, so that a text of any length can be analysed while it is read. The five phases
// are five stages, each holding O(1) state; together they hold back at most one line of the text,
// plus counts of empty lines.
//
// Each stage gives exactly what its phase gives when run step by step over the whole text. The
// step-by-step phases 1 and 2 scan again from line 0 after every deletion; the lines above the
// deletion are unchanged by it, so that scan comes back to where the deletion was made in the same
// state, and going on from there is the same.
//
// Whether the result ends with a line break is settled at the end: it does when the input did, and
// also when a phase deleted or replaced the then last line (deleting the last line of a text that
// does not end with a line break leaves the line break in front of it; replacing is deleting and
// inserting, and inserting at the end adds a line break).
//
// The sink takes
//   sink.line(std::string_view text, bool made)  each line of the result, in order. `made` is true
//       for a text the pass made (a normalised label line): its view is valid only during the
//       call. Otherwise the view is the input line as pushed (or the separator text, or an empty
//       line), valid as long as the input's bytes.
//   sink.end(bool endsWithLineBreak)  once, after the last line.

#include "analysis/TextAnalysis.h"
#include "document/Markup.h"
#include "document/TextLines.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quelmaro {

template <class Sink> class AnalysisPipeline {
public:
    explicit AnalysisPipeline(Sink& sink) : sink_(sink) {}
    AnalysisPipeline(const AnalysisPipeline&) = delete;
    AnalysisPipeline& operator=(const AnalysisPipeline&) = delete;

    // The next line of the text. Its bytes must stay valid until the next push, or until
    // keepHeldLine() has been called.
    void push(MarkedLine line)
    {
        // Most lines are ordinary content in the middle of a section: all the stages then only pass
        // the held line on, unchanged, and hold this one.
        if (plain_ && !line.separator && !line.text.empty()) {
            sink_.line(heldLine_.text, false);
            heldLine_ = line;
            heldCopied_ = false;
            return;
        }
        merge(line);
        plain_ = merge_ == Merge::Scan && !emptyPending_ && spaced_ >= 2 && held_ && emptyRun_ == 0 &&
                 !heldLine_.separator && !labelNext_ && anyLine_ && !replacedLast_;
    }

    // The bytes of the lines pushed so far are about to go: the line held back is copied.
    void keepHeldLine()
    {
        if (held_ && !heldCopied_) {
            heldCopy_.assign(heldLine_.text);
            heldLine_.text = heldCopy_;
            heldCopied_ = true;
        }
    }

    // The end of the text; `endsWithLineBreak` as TextLines::endsWithLineBreak gives it.
    void finish(bool endsWithLineBreak)
    {
        plain_ = false;
        if (emptyPending_)
            space({});
        if (held_) {
            emptyRun_ = 0;
            held_ = false;
            markup(heldLine_);
        } else if (emptyRun_ > 0) {
            emptyRun_ = 0;
            trimmedLast_ = true;
        }
        sink_.end(anyLine_ && (endsWithLineBreak || mergedLast_ || trimmedLast_ || replacedLast_));
    }

private:
    // Phase 1, merging empty sections. A separator line opens a section; the line after it is its
    // label line, whatever it holds; a separator line that then comes after nothing but empty lines
    // goes, with the line after it, and the search goes on after them for the same label. The first
    // other line ends the search. (That the step-by-step scan never examines the last line makes no
    // difference: a separator line found there is kept either way.)
    enum class Merge : unsigned char { Scan, Label, AfterLabel, DropNext };

    void merge(MarkedLine line)
    {
        switch (merge_) {
        case Merge::Scan:
            if (line.separator)
                merge_ = Merge::Label;
            break;
        case Merge::Label:
            merge_ = Merge::AfterLabel;
            break;
        case Merge::AfterLabel:
            if (line.text.empty())
                break;
            if (line.separator) {
                merge_ = Merge::DropNext;
                mergedLast_ = true;
                return;
            }
            merge_ = Merge::Scan;
            break;
        case Merge::DropNext:
            merge_ = Merge::AfterLabel;
            mergedLast_ = true;
            return;
        }
        mergedLast_ = false;
        removeEmpty(line);
    }

    // Phase 2, removing empty lines: all but the last line. Only whether the latest line was empty
    // needs keeping.
    void removeEmpty(MarkedLine line)
    {
        if (line.text.empty()) {
            emptyPending_ = true;
            return;
        }
        emptyPending_ = false;
        space(line);
    }

    // Phase 3, spacing: an empty line before every separator line that stands on line 2 or below.
    // The walk skips the inserted line and the separator line, so every line is examined once, at
    // its index in the spaced text.
    void space(MarkedLine line)
    {
        if (line.separator && spaced_ >= 2) {
            ++spaced_;
            trim({});
        }
        ++spaced_;
        trim(line);
    }

    // Phase 4, trimming the end: empty lines at the end go, and so do the empty lines right above
    // the last line when that one is not empty. So a run of empty lines is held as a count, and the
    // non-empty line after it is held too until it is known not to be the last line.
    void trim(MarkedLine line)
    {
        if (held_) {
            for (; emptyRun_ > 0; --emptyRun_)
                markup({});
            held_ = false;
            markup(heldLine_);
        }
        if (line.text.empty()) {
            ++emptyRun_;
        } else {
            heldLine_ = line;
            held_ = true;
            heldCopied_ = false;
        }
    }

    // Phase 5, separator and label lines: a separator line becomes exactly the separator text and
    // the line after it is normalised as a label line. That line is therefore never taken for a
    // separator line itself.
    void markup(MarkedLine line)
    {
        std::string_view text = line.text;
        bool made = false;
        bool replaced = false;
        if (labelNext_) {
            labelNext_ = false;
            if (!text.empty()) {
                normaliseLabelLine(text.substr(0, kLineReadLimit), label_);
                text = label_;
                made = replaced = true;
            }
        } else if (line.separator) {
            labelNext_ = true;
            if (text.substr(0, kLineReadLimit) != kSeparador) {
                text = kSeparador;
                replaced = true;
            }
        }
        replacedLast_ = replaced;
        anyLine_ = true;
        sink_.line(text, made);
    }

    Sink& sink_;
    // Whether the next line, when ordinary (neither empty nor a separator line), only moves the held
    // line on, unchanged: phase 1 is scanning, no empty line is pending or held back, the held line
    // is neither a separator line nor a label line, phase 3 is past line 1, and the latest line out
    // was not replaced. Some of these follow from the others; together they are what each stage
    // would find.
    bool plain_ = false;

    Merge merge_ = Merge::Scan;
    bool mergedLast_ = false; // phase 1 deleted the latest line

    bool emptyPending_ = false;

    std::size_t spaced_ = 0; // lines out of phase 3 so far

    std::size_t emptyRun_ = 0;
    MarkedLine heldLine_;
    bool held_ = false;
    bool heldCopied_ = false;
    std::string heldCopy_;
    bool trimmedLast_ = false;

    bool labelNext_ = false;
    bool replacedLast_ = false;
    bool anyLine_ = false;
    std::string label_;
};

} // namespace quelmaro
