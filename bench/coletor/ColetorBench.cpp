// Lines per second that reach the collector's window through a real
// pseudo-terminal, the line assembly and the text area; how long the event
// loop went without a turn while a burst arrived, and how often the text
// area repainted for it.
#include "ColetorDialogs.h"
#include "LineAssembler.h"
#include "PortSettings.h"
#include "frmColetor.h"
#include "MemoriaBench.h"
#include "../../tests/support/ContaPinturas.h"

#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cerrno>
#include <memory>
#include <random>
#include <fcntl.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

// Number of ticket lines in one burst; once all have arrived the text area holds this many blocks
// plus two, which is what the loop and the count of shown lines below rely on.
constexpr int kLines = 100000;

// Each line is 50 bytes ending in CRLF, with a six-digit zero-padded counter, e.g. i = 42 gives
// "TICKET 000042 201 ...". The whole burst is 5,000,000 bytes.
QByteArray burst()
{
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i)
        bytes += "TICKET " + QByteArray::number(i).rightJustified(6, '0') + " 201 0XX1133334444 00:01:23 R$ 0,45\r\n";
    return bytes;
}

// Answers the window's dialogs with no user: errors are kept in errors for the checks after the
// run, the save name comes from saveAs, and port settings always name the pseudo-terminal's
// device.
class PortOnly : public ColetorDialogs {
public:
    explicit PortOnly(QString device) : device_(std::move(device)) {}
    void showError(QWidget*, const QString& text) override { errors.append(text); }
    QString askSaveFileName(QWidget*) override { return saveAs; }
    // Only the port name is changed; returning true accepts the settings.
    bool editPortSettings(QWidget*, PortSettings& s) override
    {
        s.portName = device_;
        return true;
    }
    QStringList errors;
    QString saveAs;

private:
    QString device_;
};

// Writes in slices of at most 4096 bytes until all are written. It retries when interrupted
// (EINTR) and when a write returns 0, and returns quietly on any other error.
void writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(qMin<qsizetype>(bytes.size() - done, 4096)));
        if (n < 0 && errno != EINTR)
            return;
        if (n > 0)
            done += n;
    }
}

// The master side of a new pseudo-terminal, its device name in name; -1 when none.
int openPty(char* name, size_t size)
{
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    // grantpt and unlockpt must succeed before the device named by ptsname_r can be opened.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, size) != 0)
        return -1;
    return master;
}

void BM_BurstShownInWindow(benchmark::State& state)
{
    const QByteArray bytes = burst();
    qint64 worstStall = 0;
    int lost = 0;
    int paints = 0;
    for (auto _ : state) {
        char name[128];
        const int master = openPty(name, sizeof name);
        if (master < 0) {
            state.SkipWithError("no pseudo-terminal");
            break;
        }
        PortOnly dialogs(QString::fromLocal8Bit(name));
        TfrmColetor frm(dialogs);
        frm.show();
        frm.findChild<QPushButton*>("BitBtn2")->click();
        frm.findChild<QPushButton*>("bbtnConectar")->click();
        auto* memo = frm.findChild<QPlainTextEdit*>("memBilhetes");
        QTextDocument* doc = memo->document();
        // Counts the viewport's paints for the repaints counter; it must be installed before any
        // byte is written.
        ContaPinturas counter;
        memo->viewport()->installEventFilter(&counter);

        // A timer that should fire every 5 ms: the longest gap between its
        // turns is how long the window could not answer the user.
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer tick;
        // stall keeps the widest gap between ticks, so one long freeze counts even if the rest of
        // the run was smooth.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = qMax(stall, sinceTick.restart());
        });
        tick.start(5);
        sinceTick.start();

        QElapsedTimer clock;
        clock.start();
        // The burst is written from another thread so the event loop on this thread can read,
        // assemble and show lines while bytes arrive.
        std::thread printer([&] { writeAll(master, bytes); });
        // Stops when every line is shown, or after 120 s so a lost line ends the run rather than
        // hanging it.
        while (doc->blockCount() < kLines + 2 && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Taken before the join so the wait for the writer thread is not timed; it becomes the
        // iteration time because the benchmark uses manual time.
        const double seconds = clock.nsecsElapsed() / 1e9;
        printer.join();
        tick.stop();
        state.SetIterationTime(seconds);
        worstStall = qMax(worstStall, stall);

        const int shown = doc->blockCount() - 2;
        frm.close();
        ::close(master);
        lost += kLines - shown;
        paints += counter.Pinturas;
        if (shown != kLines || !dialogs.errors.isEmpty()) {
            // For example "99990 of 100000 lines shown", followed by any dialog errors.
            state.SkipWithError(QStringLiteral("%1 of %2 lines shown %3").arg(shown).arg(kLines).arg(dialogs.errors.join(' ')).toStdString().c_str());
            break;
        }
    }
    // kIsRate divides the total line count by the measured time, giving lines per second.
    state.counters["lines/s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["max_stall_ms"] = double(worstStall);
    state.counters["lost"] = lost;
    // kAvgIterations divides the total paints by the iteration count, giving paints per burst.
    state.counters["repaints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BurstShownInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A port that prints noise for a long time (random bytes, a few hundred MB):
// how much memory the window takes per byte received, whether its pending
// line stays small and "Salvar" still writes everything.
void BM_MemoryOnALongStream(benchmark::State& state)
{
    // MiB of noise; the argument 256 gives 268,435,456 bytes.
    const qint64 streamBytes = state.range(0) * 1024 * 1024;
    // The leading newline makes the marker start a line of its own whatever the noise before it
    // ends with.
    const QByteArray marker = "\nFIM-DA-COLETA\n";
    double growthPerByte = 0;
    double savedMb = 0;
    double seconds = 0;
    for (auto _ : state) {
        char name[128];
        const int master = openPty(name, sizeof name);
        if (master < 0) {
            state.SkipWithError("no pseudo-terminal");
            break;
        }
        QTemporaryDir dir;
        PortOnly dialogs(QString::fromLocal8Bit(name));
        dialogs.saveAs = dir.filePath(QStringLiteral("coleta.txt"));
        auto frm = std::make_unique<TfrmColetor>(dialogs);
        frm->show();
        frm->findChild<QPushButton*>("BitBtn2")->click();
        frm->findChild<QPushButton*>("bbtnConectar")->click();
        QTextDocument* doc = frm->findChild<QPlainTextEdit*>("memBilhetes")->document();
        QCoreApplication::processEvents();

        // The peak is reset and the baseline read after setup, so growth counts only what the
        // stream added. For example, a 64 MB peak rise over 256 MB of stream gives 0.25.
        ReiniciaPicoMemoria();
        const double before = MemoriaMB("VmRSS:") * 1024 * 1024;
        QElapsedTimer clock;
        clock.start();
        // The bytes are made as they are written: the benchmark holds none of them.
        std::thread printer([&] {
            // A fixed seed sends the same bytes on every run. 256 MiB is exactly 4096 chunks of 64
            // KiB.
            std::mt19937 random(28);
            QByteArray chunk(64 * 1024, '\0');
            for (qint64 done = 0; done < streamBytes; done += chunk.size()) {
                for (char& c : chunk)
                    c = char(random() & 0xFF);
                writeAll(master, chunk);
            }
            writeAll(master, marker);
        });
        auto finished = [&] {
            // The marker's trailing newline leaves an empty last block, so the marker line is the
            // block before it.
            const QTextBlock last = doc->lastBlock().previous();
            return last.isValid() && last.text() == QLatin1String("FIM-DA-COLETA");
        };
        while (!finished() && clock.elapsed() < 20 * 60 * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        printer.join();
        seconds += clock.nsecsElapsed() / 1e9;
        if (!finished()) {
            state.SkipWithError("the stream did not reach the window");
            break;
        }
        const double peak = MemoriaMB("VmHWM:") * 1024 * 1024;
        growthPerByte = double(peak - before) / double(streamBytes);
        // Saving writes to the name askSaveFileName returns, which is dialogs.saveAs; its size is
        // then read back.
        frm->findChild<QPushButton*>("btnSalvar")->click();
        savedMb = QFileInfo(dialogs.saveAs).size() / (1024.0 * 1024.0);
        frm->close();
        frm.reset();
        ::close(master);
        if (!dialogs.errors.isEmpty()) {
            state.SkipWithError(dialogs.errors.join(' ').toStdString().c_str());
            break;
        }
    }
    state.counters["stream_MB"] = double(state.range(0));
    state.counters["peak_growth_bytes_per_byte"] = growthPerByte;
    state.counters["saved_MB"] = savedMb;
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_MemoryOnALongStream)->Arg(256)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LineAssembly(benchmark::State& state)
{
    const QByteArray bytes = burst();
    for (auto _ : state) {
        LineAssembler assembler;
        qsizetype lines = 0;
        // 4096 is not a multiple of 50, so lines are split across slices. The last slice holds
        // 2,880 bytes. feed returns only the lines completed so far, so the total must equal
        // kLines.
        for (qsizetype at = 0; at < bytes.size(); at += 4096)
            lines += assembler.feed(QByteArrayView(bytes).sliced(at, qMin<qsizetype>(4096, bytes.size() - at))).size();
        if (lines != kLines)
            state.SkipWithError("lines lost in assembly");
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["lines/s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LineAssembly)->Unit(benchmark::kMillisecond);

} // namespace
