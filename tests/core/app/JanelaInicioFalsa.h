#pragma once
#include "core/app/Inicializacao.h"
#include "core/app/Instancia.h"
#include "core/app/Servicos.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"

#include "platform/Messages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The main window's part of the start-up, recorded. Its database step opens
// BASEVEK on the database folder with `banco` (SQLite unless told).
class JanelaInicioFalsa : public TJanelaInicio {
public:
    explicit JanelaInicioFalsa(QString ini) : ini_(std::move(ini)) {}
    ~JanelaInicioFalsa() override;
    void MostraSplash() override { chamadas << "splash"; }
    void MostraAcaoSplash(const QString& a) override { splash << a; }
    void FechaSplash() override { chamadas << "fechasplash"; }
    void PosicionaJanela() override {}
    void DefineTitulo(const QString& t) override { titulo = t; }
    void VisibilidadeInicial() override {}
    void CriaVek() override;
    void CarregaLogo() override {}
    void MostraDesconectado() override {}
    bool IniciaBanco() override;
    void CriaAtualizacoes(bool Agendar) override { chamadas << (Agendar ? "atualizacoes+" : "atualizacoes"); }
    void MontaMenuRelatorios() override { chamadas << "menurelatorios"; }
    void MostraAlteracoesInicio() override { chamadas << "alteracoes"; }
    void ConfiguraMenusAcesso() override {}
    void SolicitaLogin() override { chamadas << "login"; }
    void MostraIconeBandeja(const QString& d, const QString& i) override
    {
        dica = d;
        icone = i;
    }

    QStringList parametros{QStringLiteral("vek")};
    // False: the database step answers that the program must end.
    bool bancoOk = true;
    // False: the database step goes on with the database closed, as after a
    // failure to open it.
    bool abreBanco = true;
    ConfigBanco banco;
    // The database folder; empty: "DADOS" beside the settings file.
    QString baseDados;
    QStringList chamadas;
    QStringList splash;
    QString titulo, dica, icone;
    std::unique_ptr<TVek> vek;

private:
    QString ini_;
};

// The program's start-up built for some arguments on a recorded window, and run.
struct InicioEmTeste {
    TInicializacao::Resultado executa(JanelaInicioFalsa& janela,
                                      const QStringList& parametros = {QStringLiteral("vek")});
    std::unique_ptr<TInicializacao> inicio;
    std::unique_ptr<TInstancia> instancia;
};

// A start-up on settings of its own in a temporary folder, with no central
// state before it and the services as the test fills them.
class FixtureInicio : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QTemporaryDir dir;
    QString ini;   // the settings file
    InicioEmTeste inicio_;
    ScriptedMessages msgs;
    ServicosScope servicos;
    TVek* anterior = nullptr;
};
