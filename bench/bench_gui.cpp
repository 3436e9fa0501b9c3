// bench_gui: the user's steps over the real main window, timed against the command line on the same
// text. Run it in Qt's offscreen platform (it picks that platform itself when none is set).
//
//   bench_gui --cli PATH [--input FILE | --lines N] [--runs N] [--work DIR] [--summary FILE]
//
// (--lines: a generated text of N lines, 300,000 by default, about 11 MB; --runs: timed rounds,
// 5 by default; --work: the folder for the texts and outputs, a temporary one by default;
// --summary: the PASS/FAIL lines are also appended to FILE.)
//
// Each round starts a new window on a fresh output root and walks it as a person does:
//   (a) load       step 1 "open an existing text", step 2 on the input's folder, the file picked in
//                  the file list, Next: the text is loaded into the editor of step 3
//   (b) insert     caret at the end, a label typed into the label field, "Insert separator"; then
//                  the same with the caret at the start of the text
//   (c) analyse    "Analyse text"
//   (d) generate   Next to step 4, a new folder name typed into the destination field, "Generate"
// Each step is timed from the first input event to the moment the window has processed everything
// that the step left pending (its repaint included). During every step a zero-interval timer
// records when the event loop got to run: the longest gap between two of its ticks (or between the
// step's start or end and the nearest tick) is how long the window did not answer.
//
// Baselines, run in turns with the rounds: `quelmaro-cli analisar INPUT -o OUT` for (a), (b) and
// (c), and `quelmaro-cli gerar TEXT --raiz DIR --destino NAME` for (d), TEXT being the very text
// that the window generates from (the editor's text after (b) and (c), saved once). Figures are
// medians after one warm-up round; ratios are GUI median / CLI median. Verdict lines start with
// "   -> " (PASS/FAIL), as in bench/run.sh.

#include "InputText.h"

#include "analysis/TextAnalysis.h"
#include "document/TextFile.h"
#include "document/TextLines.h"
#include "ui/fileselection/FileSelection.h"
#include "ui/editor/QtEditorLines.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/SpeedButton.h"
#include "ui/window/UPrincipal.h"
#include "ui/window/USobre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using quelmaro::TfrPrincipal;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_gui: %s\n", what.c_str());
    std::exit(1);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string msList(const std::vector<double>& v)
{
    std::string s;
    char buf[32];
    for (double x : v) {
        std::snprintf(buf, sizeof buf, "%s%.1f", s.empty() ? "" : " ", x);
        s += buf;
    }
    return s;
}

// Runs a program with its output thrown away; returns the wall time in milliseconds.
double runProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        fail("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(args[0] + " " + args[1] + " failed");
    return ms;
}

// Lets the window process everything pending, its repaints included.
void settle()
{
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The longest time the event loop did not run during a step.
class GapMeter {
public:
    GapMeter()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        ticks_ = 0;
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    // Returns the longest gap in milliseconds.
    double stop()
    {
        tick();
        timer_.stop();
        return static_cast<double>(longest_) / 1e6;
    }
    long ticks() const { return ticks_; }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        ++ticks_;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    long ticks_ = 0;
};

// A message box opened during a step is an error of the run: it is recorded and closed.
class DialogWatch {
public:
    DialogWatch()
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is larger than a 48GX holds, and the check says so: the run goes on as a
                // user's would, with "Gerar mesmo assim".
                if (box->text() == QStringLiteral("A calculadora não vai receber o texto como ele está: 1 erro.")) {
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == QStringLiteral("&Gerar mesmo assim"))
                            return button->click();
                }
                std::fprintf(stderr, "bench_gui: unexpected message: %s\n", qPrintable(box->text()));
                box->done(QMessageBox::Ok);
                ++seen;
            }
        });
        timer_.start();
    }
    static inline int seen = 0;

private:
    QTimer timer_;
};

struct Sample {
    double ms;
    double gapMs;
};

// Times one step: from the first event to a settled window, with the event loop's longest gap.
Sample timeStep(GapMeter& gaps, const std::function<void()>& step)
{
    gaps.start();
    QElapsedTimer clock;
    clock.start();
    step();
    settle();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return {ms, gaps.stop()};
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void require(bool ok, const std::string& what)
{
    if (!ok)
        fail("the window did not do what was expected: " + what);
    if (DialogWatch::seen)
        fail("a message box came up: " + what);
}

struct Options {
    std::string cli;
    std::string input;
    std::size_t lines = 300000;
    int runs = 5;
    std::string work;
    std::string summary;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const auto value = [&]() -> std::string {
            if (k + 1 >= argc)
                fail("missing value after " + a);
            return argv[++k];
        };
        if (a == "--cli")
            o.cli = value();
        else if (a == "--input")
            o.input = value();
        else if (a == "--lines")
            o.lines = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--runs")
            o.runs = std::atoi(value().c_str());
        else if (a == "--work")
            o.work = value();
        else if (a == "--summary")
            o.summary = value();
        else
            fail("usage: bench_gui --cli PATH [--input FILE | --lines N] [--runs N] [--work DIR] "
                 "[--summary FILE]");
    }
    if (o.cli.empty())
        fail("--cli PATH is required");
    if (o.runs < 1)
        o.runs = 1;
    return o;
}

struct Series {
    std::vector<double> ms;
    std::vector<double> gapMs;
    void add(const Sample& s)
    {
        ms.push_back(s.ms);
        gapMs.push_back(s.gapMs);
    }
};

std::vector<std::string> summary;

// op is "<=" or "<"; the ratio is compared as printed.
void verdict(const std::string& name, double ratio, const char* op, double limit, const std::string& details)
{
    char value[32];
    std::snprintf(value, sizeof value, ratio < 0.1 ? "%.3f" : "%.2f", ratio);
    const double shown = std::stod(value);
    const bool ok = std::string(op) == "<" ? shown < limit : shown <= limit;
    char line[512];
    std::snprintf(line, sizeof line, "%-4s  %-30s %10s   (target %s %g)   %s", ok ? "PASS" : "FAIL",
                  name.c_str(), value, op, limit, details.c_str());
    std::printf("   -> %s\n", line);
    summary.push_back(line);
}

void printSeries(const std::string& what, const std::vector<double>& v)
{
    std::printf("   %-52s median %9.1f ms   runs: %s\n", what.c_str(), median(v), msList(v).c_str());
}

std::string msText(double ms)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f ms", ms);
    return buf;
}

// Where the time of (a) and (c) goes: their parts, each timed alone on the same text (median of
// `runs`).
void breakdown(const fs::path& input, const fs::path& root, quelmaro::TfrSobre& about, int runs)
{
    std::map<std::string, std::vector<double>> parts;
    std::vector<std::string> order;
    const auto time = [&](const std::string& name, const std::function<void()>& part) {
        if (parts.find(name) == parts.end())
            order.push_back(name);
        QElapsedTimer clock;
        clock.start();
        part();
        parts[name].push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    };
    for (int round = 0; round <= runs; ++round) {
        std::string bytes;
        time("loadText (read the file, CR LF breaks)", [&] { bytes = quelmaro::loadText(input.string()); });
        auto window = std::make_unique<TfrPrincipal>(root, about);
        window->show();
        settle();
        auto& lines = dynamic_cast<quelmaro::QtEditorLines&>(window->lines());
        time("QtEditorLines::replaceAll into the empty editor, shown", [&] {
            lines.replaceAll(bytes);
            settle();
        });
        time("QtEditorLines::readAll (TextLines::split)", [&] { lines.readAll([](quelmaro::TextLines&) {}); });
        std::string analysed;
        time("analyseText + join, in memory", [&] {
            quelmaro::TextLines text = quelmaro::TextLines::split(lines.bytes());
            quelmaro::analyseText(text);
            analysed = text.join();
        });
        time("QtEditorLines::replaceAll (the analysed text back in), shown", [&] {
            lines.replaceAll(std::move(analysed));
            settle();
        });
        window.reset();
        settle();
        if (round == 0)
            parts.clear(), order.clear();
    }
    std::printf("\n-- where the time of (a) and (c) goes: each part alone, same text\n");
    for (const std::string& name : order)
        printSeries(name, parts[name]);
    std::printf("   (a) = loadText + replaceAll into the empty editor;\n"
                "   (c) = readAll twice (ExisteSeparador, AnalisaTexto) + analyseText + join + replaceAll\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt = parse(argc, argv);

    QTemporaryDir tempWork;
    const fs::path work = opt.work.empty() ? fs::path(tempWork.path().toStdString()) : fs::path(opt.work);
    const fs::path texts = work / "textos";
    fs::create_directories(texts);
    const fs::path input = texts / "entrada.txt";
    if (opt.input.empty()) {
        const std::string text = quelmaro::bench::makeInputText(opt.lines, 1);
        std::ofstream(input, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
        fs::copy_file(opt.input, input, fs::copy_options::overwrite_existing);
    }
    const fs::path generated = work / "gerado.txt"; // the text the window generates from
    const fs::path cliOut = work / "analisar.txt";
    const fs::path cliRoot = work / "cli";
    std::printf("   input: %s, %ju bytes; platform %s; %d timed rounds after one warm-up\n",
                input.c_str(), static_cast<std::uintmax_t>(fs::file_size(input)),
                qPrintable(QApplication::platformName()), opt.runs);

    DialogWatch dialogs;
    GapMeter gaps;
    quelmaro::TfrSobre about;
    Series load, insertEnd, insertStart, analyse, generate, cliAnalisar, cliGerar;
    int lineCount = 0, lineCountAfter = 0, filesWritten = 0;

    for (int round = 0; round <= opt.runs; ++round) {
        const bool timed = round > 0;
        // The baseline for (a), (b) and (c).
        fs::remove(cliOut);
        const double cliA = runProcess({opt.cli, "analisar", input.string(), "-o", cliOut.string()});

        const fs::path root = work / ("SaidaHP" + std::to_string(round));
        auto window = std::make_unique<TfrPrincipal>(root, about);
        TfrPrincipal& w = *window;
        w.show();
        require(QTest::qWaitForWindowExposed(&w), "the window is shown");
        settle();

        // Steps 1 and 2, untimed: "open an existing text", the input's folder, the file picked.
        w.rgSelecao->item(1)->click();
        click(w.sbProximo);
        require(w.pcPassos->currentWidget() == w.tsPasso2, "step 2");
        w.dlDiretorios->setFolder(QString::fromStdString(texts.string()));
        const auto found = w.flArquivos->findItems(QStringLiteral("entrada.txt"), Qt::MatchExactly);
        require(!found.isEmpty(), "the input listed");
        QTest::mouseClick(w.flArquivos->viewport(), Qt::LeftButton, {},
                          w.flArquivos->visualItemRect(found.front()).center());
        require(w.sbProximo->isEnabled(), "the file picked");
        settle();

        // (a) Next loads the text.
        const Sample a = timeStep(gaps, [&] { click(w.sbProximo); });
        require(w.pcPassos->currentWidget() == w.tsPasso3 && w.lines().count() > 0, "the text loaded");
        lineCount = w.lines().count();

        // (b) a separator at the end, then one at the start.
        const Sample bEnd = timeStep(gaps, [&] {
            w.lines().setCaretPosition(std::size_t(-1) / 2);
            QTest::keyClicks(w.edRotulo, QStringLiteral("FimDoTexto"));
            click(w.sbInsereSeparador);
        });
        require(w.edRotulo->text().isEmpty() && w.lines().count() > lineCount, "the separator at the end");
        const Sample bStart = timeStep(gaps, [&] {
            w.lines().setCaretPosition(0);
            QTest::keyClicks(w.edRotulo, QStringLiteral("Inicio"));
            click(w.sbInsereSeparador);
        });
        require(w.lines().line(1) == "Inicio:", "the separator at the start");

        // (c) the analysis.
        const Sample c = timeStep(gaps, [&] { click(w.sbAnalisaTexto); });
        require(w.sbProximo->isEnabled(), "the analysis");
        lineCountAfter = w.lines().count();
        if (round == 0) {
            w.lines().readAll([&](quelmaro::TextLines& t) {
                const std::string bytes = t.join();
                std::ofstream(generated, std::ios::binary)
                    .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            });
        }

        // (d) Next to step 4, a fresh folder name, "Generate".
        click(w.sbProximo);
        require(w.pcPassos->currentWidget() == w.tsPasso4, "step 4");
        const QString folder = QStringLiteral("Gerado%1").arg(round);
        w.edDirDestino->selectAll();
        QTest::keyClicks(w.edDirDestino, folder);
        require(w.edDirDestino->text() == folder, "the folder name typed");
        settle();
        const Sample d = timeStep(gaps, [&] { click(w.sbGerarArquivos); });
        const fs::path destination = root / folder.toStdString();
        require(w.sbSucesso->isVisible() && fs::is_regular_file(destination / "Original.txt"),
                "the generation");
        filesWritten = static_cast<int>(std::distance(fs::directory_iterator(destination),
                                                      fs::directory_iterator()));
        window.reset();
        settle();
        fs::remove_all(root);

        // The baseline for (d), on the text the window generated from.
        fs::remove_all(cliRoot);
        fs::create_directories(cliRoot);
        const double cliD = runProcess({opt.cli, "gerar", generated.string(), "--raiz",
                                        cliRoot.string(), "--destino", "D"});

        if (timed) {
            load.add(a);
            insertEnd.add(bEnd);
            insertStart.add(bStart);
            analyse.add(c);
            generate.add(d);
            cliAnalisar.ms.push_back(cliA);
            cliGerar.ms.push_back(cliD);
        }
    }
    const int cliFiles = static_cast<int>(
        std::distance(fs::directory_iterator(cliRoot / "D"), fs::directory_iterator()));

    std::printf("   editor: %d lines loaded, %d after the two separators and the analysis; "
                "generation wrote %d files (quelmaro-cli gerar: %d)\n",
                lineCount, lineCountAfter, filesWritten, cliFiles);

    const double cliA = median(cliAnalisar.ms);
    const double cliD = median(cliGerar.ms);

    std::printf("\n-- (a) load: step 2, file picked, Next\n");
    printSeries("window: Next (load into the editor)", load.ms);
    printSeries("quelmaro-cli analisar", cliAnalisar.ms);
    printSeries("longest event-loop gap during (a)", load.gapMs);
    verdict("GUI load / cli analisar", median(load.ms) / cliA, "<=", 3,
            msText(median(load.ms)) + " / " + msText(cliA));

    std::printf("\n-- (b) separator inserted (caret, label typed, Insert)\n");
    printSeries("window: at the end", insertEnd.ms);
    printSeries("window: at the start", insertStart.ms);
    printSeries("quelmaro-cli analisar", cliAnalisar.ms);
    std::printf("   ratios against quelmaro-cli analisar: end %.3f, start %.3f (expected far below 1)\n",
                median(insertEnd.ms) / cliA, median(insertStart.ms) / cliA);
    verdict("GUI insert end / cli analisar", median(insertEnd.ms) / cliA, "<", 1,
            msText(median(insertEnd.ms)) + " / " + msText(cliA));
    verdict("GUI insert start / cli analisar", median(insertStart.ms) / cliA, "<", 1,
            msText(median(insertStart.ms)) + " / " + msText(cliA));

    std::printf("\n-- (c) analysis: Analyse text\n");
    printSeries("window: Analyse text", analyse.ms);
    printSeries("quelmaro-cli analisar", cliAnalisar.ms);
    printSeries("longest event-loop gap during (c)", analyse.gapMs);
    verdict("GUI analyse / cli analisar", median(analyse.ms) / cliA, "<=", 3,
            msText(median(analyse.ms)) + " / " + msText(cliA));

    std::printf("\n-- (d) generation: step 4, folder typed, Generate\n");
    printSeries("window: Generate", generate.ms);
    printSeries("quelmaro-cli gerar", cliGerar.ms);
    printSeries("longest event-loop gap during (d)", generate.gapMs);
    verdict("GUI generate / cli gerar", median(generate.ms) / cliD, "<=", 1.1,
            msText(median(generate.ms)) + " / " + msText(cliD));

    std::printf("\n   longest event-loop gap (median of rounds): (a) %.1f ms, (b) end %.1f / start "
                "%.1f ms, (c) %.1f ms, (d) %.1f ms\n",
                median(load.gapMs), median(insertEnd.gapMs), median(insertStart.gapMs),
                median(analyse.gapMs), median(generate.gapMs));

    breakdown(input, work / "SaidaHP-partes", about, opt.runs);
    fs::remove_all(work / "SaidaHP-partes");

    if (!opt.summary.empty()) {
        std::FILE* f = std::fopen(opt.summary.c_str(), "a");
        if (f) {
            for (const std::string& line : summary)
                std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
    return 0;
}
