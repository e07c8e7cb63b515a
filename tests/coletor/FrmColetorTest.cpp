/*
 * Drives the collector window end to end: each test builds a TfrmColetor on
 * ScriptedColetorDialogs, points its serial port at a pseudo-terminal and prints ticket bytes on
 * the master side as a PBX would. Fixture helpers queue a dialog answer before clicking the button
 * that asks for it, so every answer must be pushed before its click. They then run the event loop
 * until the memo shows the wanted text. Errors land in dialogs.errors instead of on screen, and
 * saved files in a temporary directory are read back byte for byte.
 */
#include "PseudoTerminal.h"
#include "ScriptedColetorDialogs.h"
#include "frmColetor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Generous: the tests run under AddressSanitizer on small machines.
constexpr int kWait = 60000;

// Runs the event loop until done() holds. Unlike QTest::qWaitFor it does not
// sleep between turns, so a burst is read as fast as the window can take it.
bool waitUntil(const std::function<bool()>& done, int timeout = kWait)
{
    QDeadlineTimer deadline(timeout);
    // processEvents with WaitForMoreEvents blocks until some event comes. This 20 ms timer
    // guarantees one, so done() and the deadline are checked again even while the port is silent.
    // Without it, a wait whose condition never holds could block well past its timeout.
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class ColetorWindow : public ::testing::Test {
protected:
    // The ASSERTs stop the test before any window exists when no pseudo-terminal or temporary
    // directory could be had. The window is shown so focus, geometry and scrolling behave as on
    // screen.
    void SetUp() override
    {
        ASSERT_TRUE(pty.isValid());
        ASSERT_TRUE(dir.isValid());
        frm = std::make_unique<TfrmColetor>(dialogs);
        frm->show();
    }

    QPushButton* button(const char* name) const { return frm->findChild<QPushButton*>(name); }
    QPlainTextEdit* memo() const { return frm->findChild<QPlainTextEdit*>("memBilhetes"); }
    QSerialPort* serial() const { return frm->findChild<QSerialPort*>("Serial"); }
    QString shown() const { return memo()->toPlainText(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // The answer is queued first because clicking Configurar calls editPortSettings at once. It
    // sets only the port name and leaves the other settings as they were.
    void choosePort(const QString& device)
    {
        dialogs.portAnswers.push_back([device](PortSettings& s) { s.portName = device; });
        button("BitBtn2")->click();
    }

    // Fails fatally, printing the reported errors, unless the button turned into Desconectar.
    // Callers wrap it in ASSERT_NO_FATAL_FAILURE because a fatal assertion in a helper returns
    // only from the helper.
    void connectTo(const PseudoTerminal& terminal)
    {
        choosePort(terminal.slavePath());
        button("bbtnConectar")->click();
        ASSERT_EQ(button("bbtnConectar")->text(), "&Desconectar") << dialogs.errors.join('\n').toStdString();
    }

    ::testing::AssertionResult waitShown(const QString& expected, int timeout = kWait)
    {
        // An AssertionResult lets a timeout report both texts, each cut to 400 characters so a
        // long collection does not flood the log.
        if (waitUntil([&] { return shown() == expected; }, timeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "shown: \"" << shown().left(400).toStdString() << "\"\nwanted: \""
                                             << expected.left(400).toStdString() << '"';
    }

    QByteArray fileBytes(const QString& name) const
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Saves under the name typed and answers what landed in savedAs.
    QByteArray save(const QString& typed, const QString& savedAs)
    {
        // The typed name and savedAs differ when the window adds an extension: typed "bilhetes" is
        // read back from "bilhetes.txt".
        dialogs.saveAnswers.push_back(typed);
        button("btnSalvar")->click();
        return fileBytes(savedAs);
    }

    // Members are destroyed in reverse order, so frm, declared last, goes before the terminal, the
    // directory and the dialogs it was built with.
    ScriptedColetorDialogs dialogs;
    PseudoTerminal pty;
    QTemporaryDir dir;
    std::unique_ptr<TfrmColetor> frm;
};

} // namespace

TEST_F(ColetorWindow, OpensWithItsControlsTheDefaultPortAndOneEmptyLine)
{
    EXPECT_EQ(frm->windowTitle(), "Coletor de Bilhetes");
    EXPECT_EQ(frm->size(), QSize(640, 375));
    EXPECT_TRUE(memo()->isReadOnly());
    // The memo opens with one empty line, so its text is a lone line feed, and received lines are
    // appended after it.
    EXPECT_EQ(shown(), "\n");

    struct Control { const char* name; const char* caption; const char* hint; };
    const Control controls[] = {
        {"bbtnConectar", "&Conectar", ""},
        {"BitBtn2", "Con&figurar", ""},
        {"btnLimpar", "&Limpar", "Limpa o Log serial."},
        {"btnSalvar", "&Salvar", "Salva o Log serial."},
        {"BitBtn3", "&Fechar", ""},
    };
    // Each button must sit lower than the one before it in table order, on the right-hand panel
    // and wholly right of the memo.
    int lastTop = -1;
    for (const Control& c : controls) {
        QPushButton* b = button(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(b->parentWidget()->objectName(), "pnDireita");
        EXPECT_GT(b->geometry().top(), lastTop) << c.name << " is out of order";
        lastTop = b->geometry().top();
        EXPECT_GT(b->mapTo(frm.get(), QPoint()).x(), memo()->geometry().right()) << c.name;
    }

    ASSERT_NE(serial(), nullptr);
    EXPECT_FALSE(serial()->isOpen());
    EXPECT_EQ(serial()->portName(), "ttyS0");
    EXPECT_EQ(serial()->baudRate(), 4800);
    EXPECT_EQ(serial()->dataBits(), QSerialPort::Data8);
    EXPECT_EQ(serial()->parity(), QSerialPort::NoParity);
    EXPECT_EQ(serial()->stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(serial()->flowControl(), QSerialPort::NoFlowControl);
}

TEST_F(ColetorWindow, ShowsEachLineOnceCompleteWhateverTheReadsAndLineEnds)
{
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    ASSERT_TRUE(serial()->isOpen());
    struct Step { QByteArray write; QString shown; };
    // Each step is one write and the whole text expected after it. CR is dropped and only LF ends
    // a line, so "C3", "D" and "4\r" show nothing until the lone "\n" adds "C3D4". "\n\n" adds two
    // empty lines, and the last write is decoded as Windows-1252.
    const Step steps[] = {
        {"A1\r\nB2\n", "\nA1\nB2\n"},
        // Reads that end mid-line: the line shows once, complete.
        {"C3", "\nA1\nB2\n"},
        {"D", "\nA1\nB2\n"},
        {"4\r", "\nA1\nB2\n"},
        {"\n", "\nA1\nB2\nC3D4\n"},
        {"\n\n", "\nA1\nB2\nC3D4\n\n\n"},
        {"Liga\xE7\xE3o 0800 \x80 5,00\r\n", QStringLiteral("\nA1\nB2\nC3D4\n\n\nLigação 0800 € 5,00\n")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.write.toStdString());
        ASSERT_TRUE(pty.write(s.write));
        // Give each write its own read, so that lines really arrive in pieces.
        QTest::qWait(50);
        EXPECT_TRUE(waitShown(s.shown));
    }

    // Disconnecting restores the caption and closes the port but keeps the collected text.
    button("bbtnConectar")->click();
    EXPECT_EQ(button("bbtnConectar")->text(), "&Conectar");
    EXPECT_FALSE(serial()->isOpen());
    EXPECT_EQ(shown(), QStringLiteral("\nA1\nB2\nC3D4\n\n\nLigação 0800 € 5,00\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(ColetorWindow, ClearInTheMiddleOfALineKeepsTheBeginningOfThatLine)
{
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    // One write, one read: "B" has been taken in by the time "A1" shows.
    ASSERT_TRUE(pty.write("A1\nB"));
    ASSERT_TRUE(waitShown("\nA1\n"));
    // Clearing empties the memo, its opening empty line included, while the "B" already read stays
    // pending. So the next line shows as "B2" and the save starts without an empty line.
    button("btnLimpar")->click();
    EXPECT_EQ(shown(), "");
    ASSERT_TRUE(pty.write("2\r\nC3\n"));
    EXPECT_TRUE(waitShown("B2\nC3\n"));
    EXPECT_EQ(save(path("depois"), path("depois.txt")), "B2\r\nC3\r\n");
}

TEST_F(ColetorWindow, SavesTheShownLinesByteForByteWithCrLf)
{
    // Every byte a PBX may print, apart from the line ends.
    QByteArray every;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            every.append(char(b));
    }
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    ASSERT_TRUE(pty.write("A1\r\nB2\n\n" + every + "\r\nC3"));
    // Six blocks: the opening empty line, A1, B2, the empty line from the double LF, the line of
    // every byte, and the empty block after the last LF. "C3" has no LF yet.
    ASSERT_TRUE(waitUntil([&] { return memo()->document()->blockCount() == 6; }, kWait));

    // A name typed without extension gets ".txt"; the pending "C3" is not a line yet.
    EXPECT_EQ(save(path("bilhetes"), path("bilhetes.txt")), "\r\nA1\r\nB2\r\n\r\n" + every + "\r\n");
    EXPECT_FALSE(QFile::exists(path("bilhetes")));
    EXPECT_EQ(save(path("bilhetes.log"), path("bilhetes.log")), "\r\nA1\r\nB2\r\n\r\n" + every + "\r\n");

    // Saving over an earlier file replaces it whole.
    button("btnLimpar")->click();
    // This LF completes the pending "C3", which is then all the memo shows.
    ASSERT_TRUE(pty.write("\n"));
    ASSERT_TRUE(waitShown("C3\n"));
    EXPECT_EQ(save(path("bilhetes"), path("bilhetes.txt")), "C3\r\n");

    // Giving up the dialog writes nothing.
    const int asked = dialogs.saveAsked;
    // No answer is queued, so the scripted dialog returns an empty name. It is still asked once,
    // and only the two files saved above exist.
    button("btnSalvar")->click();
    EXPECT_EQ(dialogs.saveAsked, asked + 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"bilhetes.log", "bilhetes.txt"}));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(ColetorWindow, AFailedSaveIsReportedAndTheLinesStay)
{
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    ASSERT_TRUE(pty.write("A1\r\nB2\r\n"));
    ASSERT_TRUE(waitShown("\nA1\nB2\n"));

    // A directory named pasta.txt makes the second target a folder, which must still be a
    // directory afterwards with no regular file created.
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta.txt"));
    const QString targets[] = {
        path("sem-pasta/bilhetes.txt"),  // folder missing
        path("pasta.txt"),               // a folder where the file should go
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        dialogs.errors.clear();
        dialogs.saveAnswers.push_back(target);
        button("btnSalvar")->click();
        ASSERT_EQ(dialogs.errors.size(), 1);
        // Each failure gives exactly one error: the file name, CR LF, then a system message, hence
        // the size check.
        const QString prefix = QStringLiteral("Erro ao salvar o arquivo %1.\r\nErro: ").arg(target);
        EXPECT_TRUE(dialogs.errors[0].startsWith(prefix)) << dialogs.errors[0].toStdString();
        EXPECT_GT(dialogs.errors[0].size(), prefix.size()) << "no system message";
        EXPECT_EQ(shown(), "\nA1\nB2\n");
    }
    EXPECT_TRUE(QFileInfo(path("pasta.txt")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    // Nothing was lost: the next save has every line.
    EXPECT_EQ(save(path("bilhetes.txt"), path("bilhetes.txt")), "\r\nA1\r\nB2\r\n");
}

TEST_F(ColetorWindow, AHundredThousandLineBurstLosesNoLine)
{
    constexpr int kLines = 100000;
    QByteArray burst;
    QString expected = "\n";
    for (int i = 0; i < kLines; ++i) {
        // Six-digit numbers keep lines distinct. Lines with i divisible by 3, starting at 0, end
        // in a bare LF and the others in CR LF.
        const QByteArray line = "TICKET " + QByteArray::number(i).rightJustified(6, '0') + " 201 0XX1133334444 00:01:23 R$ 0,45";
        burst += line + (i % 3 == 0 ? "\n" : "\r\n");
        expected += QString::fromLatin1(line) + '\n';
    }
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    // Odd-sized writes from another thread, so lines and CR LF pairs are cut
    // across reads while the window keeps its event loop running.
    std::thread printer([&] {
        // Chunk sizes follow step*7 % 4093 + 1: 1, 8, 57, 400, 2801, 3236 and so on, always 1 to
        // 4093. Cuts thus fall inside lines and between CR and LF.
        for (qsizetype at = 0, step = 1; at < burst.size(); at += step, step = step * 7 % 4093 + 1)
            pty.write(burst.mid(at, step));
    });
    // Lines plus two: the opening empty line and the empty block after the last LF.
    const bool all = waitUntil([&] { return memo()->document()->blockCount() == kLines + 2; }, 5 * kWait);
    // Joined before any ASSERT can return, since destroying a joinable std::thread calls
    // std::terminate.
    printer.join();
    ASSERT_TRUE(all) << memo()->document()->blockCount() - 2 << " lines shown";
    EXPECT_TRUE(shown() == expected);

    QByteArray saved = "\r\n" + burst;
    // The file starts with the CR LF of the opening empty line. Folding CR LF to LF and then LF to
    // CR LF turns "A\nB\r\n" into "A\r\nB\r\n".
    saved.replace("\r\n", "\n").replace("\n", "\r\n");
    EXPECT_TRUE(save(path("rajada"), path("rajada.txt")) == saved);
}

TEST_F(ColetorWindow, AConnectFailureIsReportedAndTheButtonStaysAtConectar)
{
    const QString missing = path("ttyNaoExiste");
    choosePort(missing);
    button("bbtnConectar")->click();
    EXPECT_EQ(button("bbtnConectar")->text(), "&Conectar");
    EXPECT_FALSE(serial()->isOpen());
    ASSERT_EQ(dialogs.errors.size(), 1);
    const QString prefix = QStringLiteral("Erro ao conectar na porta %1.\r\nErro: ").arg(missing);
    EXPECT_TRUE(dialogs.errors[0].startsWith(prefix)) << dialogs.errors[0].toStdString();
    EXPECT_GT(dialogs.errors[0].size(), prefix.size());

    // The port in use by another collector.
    TfrmColetor other(dialogs);
    dialogs.portAnswers.push_back([&](PortSettings& s) { s.portName = pty.slavePath(); });
    other.findChild<QPushButton*>("BitBtn2")->click();
    other.findChild<QPushButton*>("bbtnConectar")->click();
    ASSERT_TRUE(other.findChild<QSerialPort*>("Serial")->isOpen());
    dialogs.errors.clear();
    choosePort(pty.slavePath());
    button("bbtnConectar")->click();
    EXPECT_EQ(button("bbtnConectar")->text(), "&Conectar");
    EXPECT_EQ(dialogs.errors.size(), 1);

    // Once the other lets go, the port opens.
    other.findChild<QPushButton*>("bbtnConectar")->click();
    dialogs.errors.clear();
    // No new port answer is needed: this window kept the terminal path from choosePort above.
    button("bbtnConectar")->click();
    EXPECT_EQ(button("bbtnConectar")->text(), "&Desconectar");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

// The port goes away in the middle of a ticket: the box says so, and what
// came of that ticket is kept as a line of its own, marked as cut short in
// the window and saved as it came.
TEST_F(ColetorWindow, ALostPortIsReportedAndTheLinesStayTheCutOneToo)
{
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    const QString cortada = QStringLiteral("9999 15/12/26 11:00 203 T01 00112222 meio-bil");
    // One write, one read: the cut ticket has been taken in by the time "B2" shows.
    ASSERT_TRUE(pty.write("A1\r\nB2\r\n" + cortada.toLatin1()));
    ASSERT_TRUE(waitShown("\nA1\nB2\n"));

    // Hangs up the slave side while the cut ticket still waits for its LF.
    pty.closeMaster();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.errors.isEmpty(); }, kWait));
    QTest::qWait(100);
    ASSERT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("Conexão com a porta %1 perdida.\r\n"
                                                "Erro: O dispositivo foi desconectado ou deixou de responder.")
                                     .arg(pty.slavePath()));
    EXPECT_EQ(button("bbtnConectar")->text(), "&Conectar");
    EXPECT_FALSE(serial()->isOpen());
    // The cut ticket is shown with three spaces and the marker appended, but saved as received.
    const QString marcada = cortada + QStringLiteral("   [linha incompleta]");
    EXPECT_EQ(shown(), QStringLiteral("\nA1\nB2\n") + marcada + u'\n');
    EXPECT_EQ(save(path("cortada"), path("cortada.txt")), "\r\nA1\r\nB2\r\n" + cortada.toLatin1() + "\r\n");

    // Plugged back in (here: a new pair), collection goes on below the old
    // lines, on a line of its own.
    PseudoTerminal again;
    // A new pair has a new slave path, and C3 starts its own line below the marked one.
    ASSERT_NO_FATAL_FAILURE(connectTo(again));
    ASSERT_TRUE(again.write("C3\n"));
    EXPECT_TRUE(waitShown(QStringLiteral("\nA1\nB2\n") + marcada + QStringLiteral("\nC3\n")));
    EXPECT_EQ(save(path("cortada"), path("cortada.txt")),
              "\r\nA1\r\nB2\r\n" + cortada.toLatin1() + "\r\nC3\r\n");
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(ColetorWindow, PortSetupChangesThePortSettingsAndEscOpensIt)
{
    // Only the line settings change; the port name stays ttyS0.
    dialogs.portAnswers.push_back([](PortSettings& s) {
        s.baudRate = 9600;
        s.dataBits = QSerialPort::Data7;
        s.parity = QSerialPort::EvenParity;
        s.stopBits = QSerialPort::TwoStop;
        s.flowControl = QSerialPort::SoftwareControl;
    });
    // The window must be active for Escape typed into the memo to reach it. Escape opens the port
    // setup, counted in portAsked.
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    QTest::keyClick(memo(), Qt::Key_Escape);
    EXPECT_EQ(dialogs.portAsked, 1);
    EXPECT_EQ(serial()->baudRate(), 9600);
    EXPECT_EQ(serial()->dataBits(), QSerialPort::Data7);
    EXPECT_EQ(serial()->parity(), QSerialPort::EvenParity);
    EXPECT_EQ(serial()->stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(serial()->flowControl(), QSerialPort::SoftwareControl);

    // Cancelled: nothing changes.
    button("BitBtn2")->click();
    // With no answer queued, editPortSettings returns false and nothing changes.
    EXPECT_EQ(dialogs.portAsked, 2);
    EXPECT_EQ(serial()->baudRate(), 9600);
    EXPECT_EQ(serial()->portName(), "ttyS0");
}

TEST_F(ColetorWindow, ChoosingAnotherPortWhileConnectedMovesToIt)
{
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    ASSERT_TRUE(pty.write("A1\n"));
    ASSERT_TRUE(waitShown("\nA1\n"));

    PseudoTerminal second;
    // While connected, choosing another port moves collection to it without another Conectar
    // click, so B2 arrives from the second terminal.
    choosePort(second.slavePath());
    EXPECT_EQ(button("bbtnConectar")->text(), "&Desconectar");
    ASSERT_TRUE(second.write("B2\n"));
    EXPECT_TRUE(waitShown("\nA1\nB2\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(ColetorWindow, FecharAndTheCloseBoxLetGoOfThePort)
{
    // Both paths hide the window and close the port. Showing it again lets the next pass reconnect
    // with a fresh port answer.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Fechar");
        ASSERT_NO_FATAL_FAILURE(connectTo(pty));
        if (closeBox)
            frm->close();
        else
            button("BitBtn3")->click();
        EXPECT_FALSE(frm->isVisible());
        EXPECT_FALSE(serial()->isOpen());
        frm->show();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(ColetorWindow, TheNewestLineStaysInSight)
{
    ASSERT_NO_FATAL_FAILURE(connectTo(pty));
    QString expected = "\n";
    for (int i = 1; i <= 60; ++i) {
        const QByteArray line = "13/12/26 11:" + QByteArray::number(i).rightJustified(2, '0')
            + "  201   01    0XX1133334444       00:01:19  R$ 0,19";
        ASSERT_TRUE(pty.write(line + "\r\n"));
        expected += QString::fromLatin1(line) + '\n';
        QTest::qWait(5);
    }
    ASSERT_TRUE(waitShown(expected));
    QTest::qWait(100);
    QScrollBar* bar = memo()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    // The last block is the empty one after the final LF, so the newest ticket is the block before
    // it. Its cursor rectangle must lie within the viewport.
    const QTextBlock last = memo()->document()->lastBlock().previous();
    EXPECT_TRUE(memo()->viewport()->rect().contains(memo()->cursorRect(QTextCursor(last)))) << bar->value() << " of " << bar->maximum();
}
