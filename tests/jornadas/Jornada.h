#pragma once
// A journey: the program as `vek` assembles it (core/app/programa/Programa.h)
// on settings and data folders of its own, connected over a pseudo-terminal to
// the simulated PBX (pbxsim's library, with its programming record), driven
// through its real windows with QTest. Offscreen; one program per test.
//
//   TEST_F(Jornada, Exemplo)
//   {
//       ASSERT_NO_FATAL_FAILURE(Inicia());                 // started and connected
//       Simulador("toca 3 1 2122212345");                  // a pbxsim command; fails on "ERRO"
//       NaJanela<TfrmLigacoes>([&] { Menu("menuLigacoes"); },     // opens a window (modal or not)
//                              [&](TfrmLigacoes& j) {             // runs while it is open
//                                  ESPERA_QUE(..., 5000);
//                                  j.close();
//                              });
//       Caixas.Espera("Deseja apagar", MsgButton::No);      // a box the journey expects
//   }
//
// Every message box goes through Caixas: a box the journey did not announce
// with Caixas.Espera fails the test (it is answered No/Cancel where offered).
// The few boxes of every start are announced by the fixture itself.
// Before Inicia, Ajusta sets values of the instance's settings and
// PreparaTarifacao gives the data folder a locality register and tariffs.
#include "Espera.h"
#include "core/app/programa/Programa.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class PbxsimNaPty;
class QFileDialog;
class TProgramacaoSimulada;
class TSimuladorPabx;
class TfrmVEK;
class AmbienteTarifacao;
class ServicosScope;

// The journey's message boxes: announced ones answered, others a failure.
class CaixasJornada : public MessageService {
public:
    struct Caixa {
        QString texto;
        MsgButtons botoes;
        // The modal window open under the box, if any.
        QString sobre;
        // The button Enter presses (None: the box's first).
        MsgButton padrao = MsgButton::None;
    };

    // A box whose text holds Trecho may show (any number of times): answered Resposta.
    void Espera(const QString& Trecho, MsgButton Resposta = MsgButton::Ok);
    // Boxes shown so far holding Trecho.
    int Vistas(const QString& Trecho) const;
    const std::vector<Caixa>& Mostradas() const { return mostradas_; }

    MsgButton ask(const QString& text, MsgKind kind, MsgButtons buttons, const QString& caption = {}) override;
    MsgButton askDefault(const QString& text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton,
                         const QString& caption = {}) override;

private:
    std::vector<std::pair<QString, MsgButton>> esperadas_;
    std::vector<Caixa> mostradas_;
};

// The number in the first column of a query's first row (a COUNT(*)).
int NumeroDaConsulta(const QString& Sql);

// A row of the call log as a journey checks it.
struct ChamadaGravada {
    int ramal;
    int tipo;
    int tronco;
    QString numero;
    QDateTime inicio;
    int duracao;
    double custo;
};
// The rows of CHAMADAS in the order named (an ORDER BY list of its columns).
std::vector<ChamadaGravada> ChamadasGravadas(const QString& Ordem = QStringLiteral("CODIGO"));

class Jornada : public ::testing::Test {
public:
    // Arquivo typed into the file dialog's name field and the dialog
    // accepted. (QFileDialog::selectFile leaves the field as it is while the
    // field has the focus, which it takes once the dialog's window is active:
    // on a busy machine that can come first.)
    static void EscolheArquivo(QFileDialog& Dialogo, const QString& Arquivo);

protected:
    Jornada();
    ~Jornada() override;
    void SetUp() override;
    void TearDown() override;

    // Before Inicia: a value of the instance's settings key ("Conectar",
    // "dword:1"; texts as they are).
    void Ajusta(const QString& Nome, const QString& Valor);
    // Before Inicia: Preenche runs on the data folder's database (tables
    // created), as the program will find it.
    void PreparaBanco(const std::function<void()>& Preenche);
    // Before Inicia: the tariffs of the billing tests in the data folder's
    // database (the locality register of tests/data/billing is always there).
    void PreparaTarifacao();
    // Starts the program with these arguments (after its own path); with
    // Conectar, waits until it is connected to the simulator.
    void Inicia(const QStringList& Argumentos = {}, bool Conectar = true);
    // The start alone, whatever its end (the program is kept for Encerra).
    TPrograma::Inicio Comeca(const QStringList& Argumentos = {});
    // Ends the program as the session's end does (its exit steps run, nothing
    // asked); Inicia may start it again on the same settings and data.
    void Encerra();
    // A command to the simulator, as pbxsim reads them; fails on an error answer.
    QStringList Simulador(const QString& Comando);
    // Everything the program has written to the PBX reaches it now and is
    // answered (a PBX answers within milliseconds; the simulator only when
    // the journey runs the event loop): waits for the link's queue and the
    // port to empty first.
    void EntregaAoPabx();
    // No ticket request is on its way: the PBX has answered every one the
    // program wrote and each ticket it handed out has reached the program.
    // Before the link goes down: a ticket answered into a closed port is lost.
    void SemPedidoDeBilhetesACaminho();
    // The ticket poll, now: its ticks one after another, each once the PBX
    // has answered the one before (the program's 2 s without the wait),
    // until every ticket the PBX keeps is read and stored, or waits for its
    // call still in progress. Returns with no request on its way, so a ticket
    // stored next stays in the PBX until a later tick.
    void LeBilhetes();
    // Triggers a main window's menu item by its name ("menuLigacoes").
    void Menu(const QString& Nome);
    // PABX › Receber Programações, as a person does first on a new station
    // (the terminal knows the trunks from it); waits until all is received.
    void RecebeProgramacoes();
    // Arquivo › Salvar como, Arquivo given in the file dialog; not made the
    // file opened at start.
    void SalvaProgramacaoComo(const QString& Arquivo);
    // Arquivo › Abrir, Arquivo given in the file dialog (the link down, as
    // the menu asks).
    void AbreProgramacao(const QString& Arquivo);
    // The program's clock runs on from Segundos later (a call lasts that long).
    void AvancaRelogio(int Segundos) { avanco_ += Segundos; }
    // The program's wall clock is set Segundos away (an NTP step, a person
    // setting the time): no time passes, durations do not move.
    void SaltaRelogio(int Segundos) { salto_ += Segundos; }

    // Runs Abre, which shows a window of class W; Dentro runs as soon as it is
    // shown (inside a modal window's own event loop) and should close it.
    // Returns once Dentro has run; fails when no such window showed.
    template <class W>
    void NaJanela(const std::function<void()>& Abre, const std::function<void(W&)>& Dentro, int ms = 10000)
    {
        naJanela([](QWidget* w) { return qobject_cast<W*>(w) != nullptr; }, Abre,
                 [&Dentro](QWidget* w) { Dentro(*static_cast<W*>(w)); }, ms);
    }
    // As NaJanela, for the first shown top-level window E holds for.
    void NaJanelaQue(const std::function<void()>& Abre, const std::function<bool(QWidget*)>& E,
                     const std::function<void(QWidget*)>& Dentro, int ms = 10000)
    {
        naJanela(E, Abre, Dentro, ms);
    }
    // A shown top-level window of class W (waits for it; nullptr when none came).
    template <class W>
    W* EsperaJanela(int ms = 10000)
    {
        W* achada = nullptr;
        EsperaQue(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* j = qobject_cast<W*>(w); j && j->isVisible())
                        achada = j;
                return achada != nullptr;
            },
            ms);
        return achada;
    }

    TfrmVEK& Principal();
    TPrograma& Programa() { return *programa_; }
    TSimuladorPabx& Pabx();
    TProgramacaoSimulada& ProgramacaoPabx() { return *programacao_; }
    // The data folder the program's database and files are in (DADOS).
    QString PastaDados() const;
    QString ArquivoIni() const;

    CaixasJornada Caixas;

private:
    void naJanela(const std::function<bool(QWidget*)>& DaClasse, const std::function<void()>& Abre,
                  const std::function<void(QWidget*)>& Dentro, int ms);

    bool entreguesRecebidos();

    QTemporaryDir raiz_;
    // Tickets the program had received before the simulator handed any out.
    quint64 recebidosAntes_ = 0;
    qint64 avanco_ = 0;
    qint64 salto_ = 0;
    QByteArray xdgAnterior_[3];
    std::unique_ptr<ServicosScope> servicos_;
    std::unique_ptr<AmbienteTarifacao> tarifacao_;
    std::unique_ptr<PbxsimNaPty> pbx_;
    std::unique_ptr<TProgramacaoSimulada> programacao_;
    std::unique_ptr<TPrograma> programa_;
};
