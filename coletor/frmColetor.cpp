#include "frmColetor.h"

#include "ColetorDialogs.h"
#include "PortSettings.h"
#include "TicketFile.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A burst is shown in batches: at most this many lines wait, and none waits
// longer than EsperaMostraMs. Small batches keep each insertion short, so the
// window keeps answering the user while thousands of lines arrive.
constexpr int MaxLinhasNovas = 1000;
// The text area shows at most this many characters, the newest lines: a text
// area takes several bytes a character, and a collection runs for days. The
// lines it no longer shows are still saved.
constexpr int MaxCaracteresMostrados = 16 * 1024 * 1024;
constexpr int EsperaMostraMs = 20;
// Beside a line whose end never came, in the window only: the saved file
// holds what the PBX printed.
const QString MarcaIncompleta = QStringLiteral("   [linha incompleta]");

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(75);
    button->setFixedHeight(25);
    return button;
}

// Devices without modem lines (pseudo-terminals, some adapters) refuse DTR
// and RTS; they have nothing to switch, so that is no failure.
bool switched(bool ok, const QSerialPort& port)
{
    return ok || port.error() == QSerialPort::UnsupportedOperationError;
}

} // namespace

TfrmColetor::TfrmColetor(ColetorDialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , Dialogos(dialogs)
{
    setObjectName(QStringLiteral("frmColetor"));
    setWindowTitle(QStringLiteral("Coletor de Bilhetes"));
    resize(640, 375);

    memBilhetes = new QPlainTextEdit(this);
    memBilhetes->setObjectName(QStringLiteral("memBilhetes"));
    memBilhetes->setReadOnly(true);
    memBilhetes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Days of collection must not pile up an undo history nobody can use.
    memBilhetes->setUndoRedoEnabled(false);
    // Tickets are fixed-column records: one ticket, one row.
    memBilhetes->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    memBilhetes->setFont(font);
    // The window holds every line followed by a line end, so it opens with
    // one empty line and the cursor on the line below.
    memBilhetes->setPlainText(QStringLiteral("\n"));
    Bilhetes.append(QStringList{QString()});

    // The newest line stays in sight even when a scroll bar appears after
    // the insertion and shrinks the view.
    connect(memBilhetes->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximo) {
        if (memBilhetes->textCursor().atEnd())
            memBilhetes->verticalScrollBar()->setValue(maximo);
    });

    pnDireita = new QWidget(this);
    pnDireita->setObjectName(QStringLiteral("pnDireita"));
    bbtnConectar = makeButton(pnDireita, "bbtnConectar", QStringLiteral("&Conectar"));
    BitBtn2 = makeButton(pnDireita, "BitBtn2", QStringLiteral("Con&figurar"));
    btnLimpar = makeButton(pnDireita, "btnLimpar", QStringLiteral("&Limpar"));
    btnLimpar->setToolTip(QStringLiteral("Limpa o Log serial."));
    btnSalvar = makeButton(pnDireita, "btnSalvar", QStringLiteral("&Salvar"));
    btnSalvar->setToolTip(QStringLiteral("Salva o Log serial."));
    BitBtn3 = makeButton(pnDireita, "BitBtn3", QStringLiteral("&Fechar"));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* buttons = new QVBoxLayout(pnDireita);
    buttons->setContentsMargins(8, 8, 8, 8);
    for (QPushButton* b : {bbtnConectar, BitBtn2, btnLimpar, btnSalvar, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(memBilhetes, 1);
    layout->addWidget(pnDireita);

    // Esc is the set-up button's key.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, BitBtn2, &QPushButton::click);

    Serial = new QSerialPort(this);
    Serial->setObjectName(QStringLiteral("Serial"));
    PortSettings defaults;
    defaults.portName = QStringLiteral("/dev/ttyS0");
    defaults.applyTo(*Serial, nullptr);

    tmMostra = new QTimer(this);
    tmMostra->setSingleShot(true);
    tmMostra->setInterval(EsperaMostraMs);
    connect(tmMostra, &QTimer::timeout, this, &TfrmColetor::MostraLinhasNovas);

    connect(bbtnConectar, &QPushButton::clicked, this, &TfrmColetor::bbtnConectarClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmColetor::BitBtn2Click);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmColetor::btnLimparClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmColetor::btnSalvarClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmColetor::BitBtn3Click);
    connect(Serial, &QSerialPort::readyRead, this, &TfrmColetor::SerialRxChar);
    connect(Serial, &QSerialPort::errorOccurred, this, &TfrmColetor::SerialError);

    // The buttons are as wide as the longest caption the toggle takes, so the
    // panel does not move when it switches.
    MostraConectado(true);
    const int largura = qMax(75, bbtnConectar->sizeHint().width());
    for (QPushButton* b : {bbtnConectar, BitBtn2, btnLimpar, btnSalvar, BitBtn3})
        b->setMinimumWidth(largura);
    MostraConectado(false);
}

TfrmColetor::~TfrmColetor()
{
    Serial->disconnect(this);
    if (Serial->isOpen()) {
        Serial->setDataTerminalReady(false);
        Serial->close();
    }
}

void TfrmColetor::closeEvent(QCloseEvent* event)
{
    // The close box leaves the port the way "&Fechar" does.
    if (Serial->isOpen())
        Desconecta();
    event->accept();
}

QString TfrmColetor::NomePorta() const
{
    return PortSettings::deviceLocation(Serial->portName());
}

void TfrmColetor::MostraConectado(bool conectado)
{
    if (conectado) {
        bbtnConectar->setText(QStringLiteral("&Desconectar"));
        bbtnConectar->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    } else {
        bbtnConectar->setText(QStringLiteral("&Conectar"));
        bbtnConectar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
}

void TfrmColetor::bbtnConectarClick()
{
    if (Serial->isOpen())
        Desconecta();
    else
        Conecta();
}

void TfrmColetor::Conecta()
{
    PerdaPendente = false;
    if (!Serial->open(QIODevice::ReadOnly)) {
        Dialogos.showError(this, QStringLiteral("Erro ao conectar na porta %1.\r\nErro: %2")
                                     .arg(NomePorta(), Serial->errorString()));
        return;
    }
    // With flow control off, RTS stays down and DTR goes up while connected.
    const bool ok = switched(Serial->setRequestToSend(false), *Serial)
        && switched(Serial->setDataTerminalReady(true), *Serial);
    if (!ok) {
        const QString mensagem = Serial->errorString();
        Serial->close();
        PerdaPendente = false;
        Dialogos.showError(this, QStringLiteral("Erro ao conectar na porta %1.\r\nErro: %2")
                                     .arg(NomePorta(), mensagem));
        return;
    }
    Serial->clearError();
    MostraConectado(true);
}

void TfrmColetor::Desconecta()
{
    // What already arrived is shown before the port goes.
    SerialRxChar();
    MostraLinhasNovas();
    const bool ok = switched(Serial->setDataTerminalReady(false), *Serial);
    const QString mensagem = Serial->errorString();
    // A port whose DTR cannot be dropped is closed all the same: keeping it
    // open would leave the user no way to let go of it.
    Serial->close();
    PerdaPendente = false;
    MostraConectado(false);
    if (!ok)
        Dialogos.showError(this, QStringLiteral("Erro ao desconectar da porta %1.\r\nErro: %2")
                                     .arg(NomePorta(), mensagem));
}

void TfrmColetor::SerialError(QSerialPort::SerialPortError error)
{
    // Read and resource errors come from the port's notifier when the device
    // went away (an adapter pulled out, the other end of a pseudo-terminal
    // closed) and keep coming until the port is closed.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (!Serial->isOpen() || PerdaPendente)
        return;
    PerdaPendente = true;
    QMetaObject::invokeMethod(this, &TfrmColetor::PortaPerdida, Qt::QueuedConnection);
}

void TfrmColetor::PortaPerdida()
{
    if (!PerdaPendente || !Serial->isOpen())
        return;
    PerdaPendente = false;
    SerialRxChar();
    // The line the loss cut short is kept as it came; what the PBX prints
    // after a reconnection begins a line of its own.
    if (const QString cortada = Montador.takePending(); !cortada.isEmpty())
        AdicionaLinhas({cortada}, MarcaIncompleta);
    MostraLinhasNovas();
    Serial->close();
    MostraConectado(false);
    // No system message here: when the line hangs up the read just ends and
    // the port's error text is whatever errno held before, often unrelated.
    Dialogos.showError(this, QStringLiteral("Conexão com a porta %1 perdida.\r\n"
                                            "Erro: O dispositivo foi desconectado ou deixou de responder.")
                                 .arg(NomePorta()));
}

void TfrmColetor::BitBtn2Click()
{
    PortSettings settings = PortSettings::from(*Serial);
    const PortSettings before = settings;
    if (!Dialogos.editPortSettings(this, settings) || settings == before)
        return;
    // Another device while connected: let go of the old one, take the new.
    const bool reabrir = Serial->isOpen() && settings.portName != before.portName;
    if (reabrir)
        Desconecta();
    QString mensagem;
    if (!settings.applyTo(*Serial, &mensagem)) {
        Dialogos.showError(this, QStringLiteral("Erro ao configurar a porta %1.\r\nErro: %2")
                                     .arg(NomePorta(), mensagem));
        return;
    }
    if (reabrir)
        Conecta();
}

void TfrmColetor::SerialRxChar()
{
    if (!Serial->isOpen())
        return;
    const QByteArray dados = Serial->readAll();
    const QStringList linhas = Montador.feed(dados);
    if (!linhas.isEmpty())
        AdicionaLinhas(linhas);
}

void TfrmColetor::AdicionaLinhas(const QStringList& linhas, const QString& marca)
{
    Bilhetes.append(linhas);
    for (const QString& l : linhas) {
        LinhasNovas.append(l);
        LinhasNovas.append(marca);
        LinhasNovas.append(u'\n');
    }
    QtdeLinhasNovas += int(linhas.size());
    if (QtdeLinhasNovas >= MaxLinhasNovas)
        MostraLinhasNovas();
    else if (!tmMostra->isActive())
        tmMostra->start();
}

void TfrmColetor::MostraLinhasNovas()
{
    tmMostra->stop();
    if (LinhasNovas.isEmpty())
        return;
    // One insertion for the whole batch: the text area lays out and repaints
    // once, not once per line or character.
    QTextCursor cursor(memBilhetes->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(LinhasNovas);
    cursor.endEditBlock();
    LinhasNovas.clear();
    QtdeLinhasNovas = 0;
    LimitaTexto();
    memBilhetes->moveCursor(QTextCursor::End);
    memBilhetes->ensureCursorVisible();
}

void TfrmColetor::LimitaTexto()
{
    QTextDocument* documento = memBilhetes->document();
    if (documento->characterCount() <= MaxCaracteresMostrados)
        return;
    // The oldest lines go, down to three quarters, so that this runs seldom.
    const int manter = MaxCaracteresMostrados / 4 * 3;
    QTextBlock bloco = documento->firstBlock();
    int excesso = documento->characterCount() - manter;
    while (bloco.isValid() && excesso > 0) {
        excesso -= bloco.length();
        bloco = bloco.next();
    }
    if (!bloco.isValid())
        return;
    QTextCursor cursor(documento);
    cursor.setPosition(bloco.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TfrmColetor::btnLimparClick()
{
    // Lines that arrived before the click go too; the characters of an
    // unfinished line stay and begin the next line.
    MostraLinhasNovas();
    memBilhetes->clear();
    Bilhetes.clear();
}

void TfrmColetor::btnSalvarClick()
{
    const QString escolhido = Dialogos.askSaveFileName(this);
    if (escolhido.isEmpty())
        return;
    const QString arquivo = TicketFile::withDefaultSuffix(escolhido);
    MostraLinhasNovas();
    QString mensagem;
    if (!TicketFile::save(arquivo, Bilhetes, &mensagem))
        Dialogos.showError(this, QStringLiteral("Erro ao salvar o arquivo %1.\r\nErro: %2").arg(arquivo, mensagem));
}

void TfrmColetor::BitBtn3Click()
{
    close();
}
