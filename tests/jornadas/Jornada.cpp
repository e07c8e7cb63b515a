/*
 * Test fixture behind every journey, run on one temporary root. SetUp points the settings, data
 * and runtime folders into that root, fills the data folder, installs CaixasJornada as the message
 * service and the fixture's clocks, brings up the simulated PBX on a pseudo-terminal and writes
 * the settings file. Ajusta and PreparaBanco work only before Comeca or Inicia create the
 * TPrograma. Encerra ends that program and clears the windows it left, and TearDown undoes SetUp
 * in reverse. naJanela finds a window by polling top-level widgets with a timer, so it also works
 * inside a modal dialog's own event loop.
 */
#include "Jornada.h"

#include <chrono>
#include "AmbienteTarifacao.h"
#include "DadosTarifacao.h"
#include "PbxsimNaPty.h"

#include "billing/Tarifador.h"
#include "core/app/Servicos.h"
#include "core/app/programa/Programa.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/IntegridadeBanco.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "tools/pbxsim/modelo/LigaSimulador.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "calls/Chamadas.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Qor.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <algorithm>

namespace {

// The folders SetUp redirects and TearDown restores; XDG_CACHE_HOME is left as it is.
const char* const kXdg[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

// What a journey's settings hold before it adjusts them: the simulator's
// port, connecting at start.
const char* const kChave = "Norlit\\Vek\\";

// The class name and quoted title, or an empty string when there is no widget; this becomes the
// box's "sobre".
QString descreve(QWidget* w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle()
                   + QLatin1Char('"')
             : QString();
}

} // namespace

void CaixasJornada::Espera(const QString& Trecho, MsgButton Resposta)
{
    // Announcements are only ever appended, so each one stays in force for every later box.
    esperadas_.emplace_back(Trecho, Resposta);
}

int CaixasJornada::Vistas(const QString& Trecho) const
{
    // Substring match, counting each shown box once, however many announcements it matches.
    return int(std::count_if(mostradas_.begin(), mostradas_.end(),
                             [&](const Caixa& c) { return c.texto.contains(Trecho); }));
}

MsgButton CaixasJornada::ask(const QString& text, MsgKind, MsgButtons buttons, const QString&)
{
    // Every box is recorded before it is answered, unexpected ones too, so Vistas and Mostradas
    // see it.
    mostradas_.push_back({text, buttons, descreve(QApplication::activeModalWidget())});
    // The latest announcement of a text wins.
    for (auto e = esperadas_.rbegin(); e != esperadas_.rend(); ++e)
        if (text.contains(e->first))
            return e->second;
    // An unannounced box fails the test and is answered with the first of Cancel, No or Ok that it
    // offers, or None when it offers none of them.
    ADD_FAILURE() << "caixa inesperada: " << text.toStdString();
    for (MsgButton b : {MsgButton::Cancel, MsgButton::No, MsgButton::Ok})
        if (buttons.testFlag(b))
            return b;
    return MsgButton::None;
}

MsgButton CaixasJornada::askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                                    const QString& caption)
{
    // ask has just pushed this box's record, so back() is it.
    const MsgButton b = ask(text, kind, buttons, caption);
    mostradas_.back().padrao = defaultButton;
    return b;
}

Jornada::Jornada() = default;
Jornada::~Jornada() = default;

void Jornada::SetUp()
{
    ASSERT_TRUE(raiz_.isValid());
    // The tests' sound server lives in the runtime folder that is about to move.
    const QString pulse = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
    // PULSE_SERVER is set only when unset and the socket exists under the current runtime folder;
    // once XDG_RUNTIME_DIR moves below, the sound server stays reachable by its full path.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
        && QFileInfo::exists(pulse))
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + pulse));
    // Settings, data and the instance lock of the journey's own.
    for (int i = 0; i < 3; ++i) {
        // Kept for TearDown, which treats an empty value as unset.
        xdgAnterior_[i] = qgetenv(kXdg[i]);
        // Each folder is the variable's name in lower case (xdg_data_home), which PastaDados and
        // ArquivoIni depend on.
        const QString pasta = raiz_.filePath(QString::fromLatin1(kXdg[i]).toLower());
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(kXdg[i], QFile::encodeName(pasta));
    }
    QDir().mkpath(PastaDados());
    // Billing starts on a small locality register of the tests' own.
    CopiaArquivosRegistro(PastaDados());
    ImportaCnl(PastaDados());
    setMessageService(&Caixas);
    // Wall clock = now + avanco_ + salto_ seconds.
    Clock::setSource([this] { return QDateTime::currentDateTime().addSecs(avanco_ + salto_); });
    // Durations run on elapsed time, which AvancaRelogio moves and SaltaRelogio does not.
    Clock::setMonotonicSource([this] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count()
            + avanco_ * 1000;
    });
    servicos_ = std::make_unique<ServicosScope>();
    tarifacao_ = std::make_unique<AmbienteTarifacao>();

    // The PBX as `pbxsim --pty --troncos 4` plays it; the station network
    // on a port of the journey's own.
    pbx_ = std::make_unique<PbxsimNaPty>();
    // Baseline taken before the simulator hands out any ticket; entreguesRecebidos subtracts it.
    recebidosAntes_ = LeituraBilhetes().Recebidos();
    TSimuladorPabx& sim = pbx_->Sim();
    programacao_ = std::make_unique<TProgramacaoSimulada>(
        sim.Identidade.Modelo, TextoVersaoFirmware(sim.Identidade.VersaoMaior, sim.Identidade.VersaoMenor));
    // Four trunks, matching the simulator's `--troncos 4`.
    programacao_->Pabx.Programacoes.fbNumTroncos = 4;
    LigaProgramacaoSimulada(sim, *programacao_);

    // The settings file's folder must exist before Ajusta can write into it.
    QDir().mkpath(QFileInfo(ArquivoIni()).path());
    Ajusta(QStringLiteral("BaseDados"), PastaDados());
    // The program's serial port is the pseudo-terminal's path.
    Ajusta(QStringLiteral("Port"), pbx_->Pty().Caminho());
    Ajusta(QStringLiteral("BaudRate"), QStringLiteral("dword:6"));
    Ajusta(QStringLiteral("DataBits"), QStringLiteral("dword:3"));
    Ajusta(QStringLiteral("StopBits"), QStringLiteral("dword:0"));
    Ajusta(QStringLiteral("Parity"), QStringLiteral("dword:0"));
    Ajusta(QStringLiteral("PabxIP"), QStringLiteral("dword:0"));
    Ajusta(QStringLiteral("Conectar"), QStringLiteral("dword:1"));
    // "O que mudou?" only in the journey about it.
    Ajusta(QStringLiteral("Alteracoes\\Mostrar"), QStringLiteral("dword:0"));
}

void Jornada::Encerra()
{
    // Only when a program was started; programa_ is reset, so a second Encerra skips this part.
    if (programa_) {
        programa_->EncerraSemPerguntas();
        programa_.reset();
        // The program's end leaves nothing running on its database.
        EXPECT_FALSE(BancoAberto()) << "o programa terminou com o banco aberto";
        EXPECT_EQ(VerificacoesIntegridadeEmCurso(), 0);
    }
    // The windows the program left (a terminal, a pop-up) go with it.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    LiberaTerminal();
    // What the end of the process closes, and the calls it held in memory
    // (those that waited are in its journal).
    FechaBanco();
    ChamadasPendentes().Descarta();
}

void Jornada::TearDown()
{
    // The program ends first, while the simulator and services it uses still exist; the rest is
    // then released in the reverse order of its creation.
    Encerra();
    pbx_.reset();
    programacao_.reset();
    tarifacao_.reset();
    servicos_.reset();
    setMessageService(nullptr);
    Clock::setSource({});
    Clock::setMonotonicSource({});
    // Each XDG variable gets its value from before SetUp back.
    for (int i = 0; i < 3; ++i)
        if (xdgAnterior_[i].isEmpty())
            qunsetenv(kXdg[i]);
        else
            qputenv(kXdg[i], xdgAnterior_[i]);
}

QString Jornada::PastaDados() const
{
    // Lies under the lowercased folder made in SetUp; the program finds it through the BaseDados
    // setting that SetUp writes.
    return raiz_.filePath(QStringLiteral("xdg_data_home/Norlit/Vek/DADOS"));
}

QString Jornada::ArquivoIni() const
{
    return raiz_.filePath(QStringLiteral("xdg_config_home/Norlit/Vek.ini"));
}

void Jornada::Ajusta(const QString& Nome, const QString& Valor)
{
    // The settings are read when the program starts. A failing ASSERT returns only from Ajusta,
    // but the failure still marks the test.
    ASSERT_FALSE(programa_) << "ajuste depois do início";
    // The settings file as the program keeps it: one [SOFTWARE] group.
    QFile f(ArquivoIni());
    QString texto;
    if (f.open(QIODevice::ReadOnly))
        texto = QString::fromUtf8(f.readAll());
    f.close();
    // A missing or empty file starts from the single [SOFTWARE] header.
    if (texto.isEmpty())
        texto = QStringLiteral("[SOFTWARE]\n");
    const QString chave = QString::fromLatin1(kChave) + Nome;
    // Blank lines are dropped, and any earlier line of this key is removed before the new one is
    // appended. Ajusta("Conectar", "dword:0") after SetUp leaves a single
    // Norlit\Vek\Conectar=dword:0 line.
    QStringList linhas = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    linhas.removeIf([&](const QString& l) { return l.startsWith(chave + QLatin1Char('=')); });
    linhas.append(chave + QLatin1Char('=') + Valor);
    // The whole file is rewritten from the kept lines.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

void Jornada::PreparaBanco(const std::function<void()>& Preenche)
{
    ASSERT_FALSE(programa_) << "banco preparado depois do início";
    // The tables are brought up to date before Preenche, and the database is closed after it, so
    // the program opens it itself.
    AbreBanco(PastaDados(), ConfigBanco{});
    AtualizaTabelasBanco();
    AtualizaTabelaChamadas();
    Preenche();
    FechaBanco();
}

void Jornada::PreparaTarifacao()
{
    PreparaBanco([] { CriaCenarioTarifacao(); });
}

TPrograma::Inicio Jornada::Comeca(const QStringList& Argumentos)
{
    // Again after Encerra, which leaves the program no box to show.
    setMessageService(&Caixas);
    // The boxes of every start: the link's greeting, and no printer here.
    Caixas.Espera(QStringLiteral("VEK Conectado ao PABX com Sucesso !"));
    Caixas.Espera(QStringLiteral("Não foi detectada nenhuma impressora instalada!"), MsgButton::No);
    // The first argument is the test binary's own path, in argv[0]'s place.
    programa_ = std::make_unique<TPrograma>(QStringList{QCoreApplication::applicationFilePath()} + Argumentos);
    return programa_->Inicia();
}

void Jornada::Inicia(const QStringList& Argumentos, bool Conectar)
{
    ASSERT_FALSE(programa_);
    // Anything but Pronto fails here; the main window's Sair is then replaced with an empty
    // function.
    ASSERT_EQ(Comeca(Argumentos), TPrograma::Inicio::Pronto);
    Principal().Sair = [] {};
    if (!Conectar)
        return;
    ASSERT_NE(programa_->Comunicacao(), nullptr);
    ESPERA_QUE(programa_->Comunicacao()->EstadoLink() == 2, 15000);
}

TfrmVEK& Jornada::Principal()
{
    return *programa_->Janela();
}

QStringList Jornada::Simulador(const QString& Comando)
{
    return pbx_->Executa(Comando);
}

void Jornada::EntregaAoPabx()
{
    TfrmComunicacao& c = *Programa().Comunicacao();
    // Waits for the link's queue and the port's outgoing bytes to empty, then makes the
    // pseudo-terminal read at once.
    ESPERA_QUE(c.ComunicacaoPabx().Fila.empty() && c.Serial.bytesToWrite() == 0, 15000);
    pbx_->Pty().LeAgora();
}

bool Jornada::entreguesRecebidos()
{
    // Tickets received since SetUp equal those the simulator has handed out.
    return LeituraBilhetes().Recebidos() - recebidosAntes_ == Pabx().BilhetesEntregues;
}

void Jornada::SemPedidoDeBilhetesACaminho()
{
    // Delivered again after each wait, because receiving tickets may have written a new request.
    for (;;) {
        ASSERT_NO_FATAL_FAILURE(EntregaAoPabx());
        if (entreguesRecebidos())
            return;
        ESPERA_QUE(entreguesRecebidos(), 15000);
    }
}

void Jornada::LeBilhetes()
{
    // Text appended to failure messages: tickets still in the PBX and pending calls.
    const auto esperam = [&] {
        return QStringLiteral("%1 bilhetes no PABX, %2 chamadas pendentes")
            .arg(Pabx().BilhetesGuardados.size())
            .arg(ChamadasPendentes().Quantidade())
            .toStdString();
    };
    // Settled: every pending call is one that waits.
    const auto assentadas = [] { return ChamadasPendentes().Quantidade() == ChamadasPendentes().Aguardando(); };
    ASSERT_TRUE(Vek && Vek->ConfChamadas.Tarifar) << "sem tarifação a leitura para no primeiro tique";
    for (int tique = 0;; ++tique) {
        ASSERT_NO_FATAL_FAILURE(SemPedidoDeBilhetesACaminho());
        if (Pabx().BilhetesGuardados.empty() && assentadas())
            return;
        // At most 1000 ticks, so a reading that never empties fails instead of hanging.
        ASSERT_LT(tique, 1000) << esperam();
        // With the PBX empty but calls not settled, the loop waits rather than polling again.
        if (Pabx().BilhetesGuardados.empty()) {
            // The tickets read wait for their batch.
            ESPERA_QUE(assentadas(), 15000) << esperam();
            continue;
        }
        // A suspended reading goes on by itself once there is room; a tick
        // that finds the link busy asks at the next.
        ESPERA_QUE(!Vek->LeituraBilhetesSuspensa, 30000) << esperam();
        ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 2, 15000);
        // One tick, triggered directly instead of by the 2 s timer.
        LeituraBilhetes().Sonda();
    }
}

TSimuladorPabx& Jornada::Pabx()
{
    return pbx_->Sim();
}

void Jornada::Menu(const QString& Nome)
{
    // Found by object name; a missing or disabled action fails the test and is not triggered.
    QAction* a = Principal().Acao(Nome);
    ASSERT_NE(a, nullptr) << Nome.toStdString();
    ASSERT_TRUE(a->isEnabled()) << Nome.toStdString();
    a->trigger();
}

void Jornada::RecebeProgramacoes()
{
    // Allows 60 s for OK to enable and 70 s overall, so the outer wait outlasts the inner one.
    NaJanela<TfrmEnviaProgs>([&] { Menu(QStringLiteral("menuLerProgramacoes")); },
                             [&](TfrmEnviaProgs& j) {
                                 ESPERA_QUE(j.btnOk->isEnabled(), 60000);
                                 EXPECT_EQ(j.lbRecebimento->text(), QStringLiteral("Programações Recebidas !"));
                                 j.btnOk->click();
                             },
                             70000);
}

void Jornada::SalvaProgramacaoComo(const QString& Arquivo)
{
    // Announced before the dialog, since the box comes once the file is chosen; the No answer
    // keeps the file from becoming the default.
    Caixas.Espera(QStringLiteral("Deseja que o arquivo salvo seja o arquivo de configurações padrão?"), MsgButton::No);
    NaJanela<QFileDialog>([&] { Menu(QStringLiteral("menuSalvarComo")); },
                          [&](QFileDialog& d) { EscolheArquivo(d, Arquivo); });
    // The file may be written after the dialog has closed, so the test waits for it.
    ESPERA_QUE(QFile::exists(Arquivo), 10000);
}

void Jornada::AbreProgramacao(const QString& Arquivo)
{
    NaJanela<QFileDialog>([&] { Menu(QStringLiteral("menuAbrir")); },
                          [&](QFileDialog& d) { EscolheArquivo(d, Arquivo); });
}

void Jornada::EscolheArquivo(QFileDialog& Dialogo, const QString& Arquivo)
{
    // Found by object name; the test fails when the dialog has no such field.
    auto* nome = Dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nome, nullptr);
    nome->setText(Arquivo);
    static_cast<QDialog&>(Dialogo).accept();
}

void Jornada::naJanela(const std::function<bool(QWidget*)>& DaClasse, const std::function<void()>& Abre,
                       const std::function<void(QWidget*)>& Dentro, int ms)
{
    bool rodou = false;
    // Polls every 10 ms. It starts before Abre, so it also fires inside the event loop of a modal
    // dialog that Abre runs.
    QTimer procura;
    procura.setInterval(10);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && DaClasse(w)) {
                procura.stop();
                rodou = true;
                // Guarded pointer, because Dentro may close and delete the window.
                const QPointer<QWidget> janela(w);
                Dentro(w);
                // A journey that failed inside a modal window leaves it: it
                // closes, and one that refuses (changes not saved) is hidden,
                // which ends its exec too.
                if (auto* d = qobject_cast<QDialog*>(janela.data()); d && d->isVisible()) {
                    d->reject();
                    if (janela && janela->isVisible())
                        janela->hide();
                }
                return;
            }
    });
    procura.start();
    Abre();
    EsperaQue([&] { return rodou; }, ms);
    // Stopped also when the wait timed out without finding the window.
    procura.stop();
    ASSERT_TRUE(rodou) << "a janela não abriu";
}

int NumeroDaConsulta(const QString& Sql)
{
    // The first field of the first row, read as an integer.
    TXQuery q(Sql);
    q.open();
    return q.field(0).asInteger();
}

std::vector<ChamadaGravada> ChamadasGravadas(const QString& Ordem)
{
    std::vector<ChamadaGravada> r;
    // Ordem is pasted into the SQL as it stands.
    TXQuery q(QStringLiteral("SELECT RAMAL, TIPO, TRONCO, NUMERO, DATA, HORA, DURACAO, CUSTO FROM CHAMADAS ORDER BY ")
              + Ordem);
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(),
                     q.field(3).asString().trimmed(), QDateTime(q.field(4).asDate(), q.field(5).asTime()),
                     q.field(6).asInteger(), q.field(7).asFloat()});
    return r;
}
