/*
 * Implements the recorded start-up window's steps that need more than a line. It creates and owns
 * the central TVek, points the global Vek at it and chooses its database folder, and opens the
 * database only as its flags allow. InicioEmTeste builds a TInicializacao on such a window.
 * FixtureInicio saves the global Vek around each test and restores it afterwards.
 */
#include "JanelaInicioFalsa.h"

#include "core/db/Esquema.h"

#include <QDir>
#include <QFileInfo>

JanelaInicioFalsa::~JanelaInicioFalsa()
{
    FechaBanco();
    // The global is cleared only while it still points at this window's object, so one set by
    // someone else is left alone.
    if (Vek == vek.get())
        Vek = nullptr;
}

void JanelaInicioFalsa::CriaVek()
{
    vek = std::make_unique<TVek>(ini_, parametros);
    Vek = vek.get();
    // The folder is set right after creation, so IniciaBanco finds it when it runs.
    Vek->BaseDados = baseDados.isEmpty() ? QFileInfo(ini_).absolutePath() + QStringLiteral("/DADOS") : baseDados;
}

bool JanelaInicioFalsa::IniciaBanco()
{
    // Recorded before the flags are read, so a database step that ends the program still appears
    // in chamadas.
    chamadas << "banco";
    if (!bancoOk)
        return false;
    if (!abreBanco)
        return true;
    QDir().mkpath(Vek->BaseDados);
    AbreBanco(Vek->BaseDados, banco);
    AtualizaTabelasBanco();
    return true;
}

TInicializacao::Resultado InicioEmTeste::executa(JanelaInicioFalsa& janela, const QStringList& parametros)
{
    janela.parametros = parametros;
    inicio = std::make_unique<TInicializacao>();
    instancia = std::make_unique<TInstancia>(parametros);
    MontaInicializacao(*inicio, janela, *instancia);
    return inicio->Executa();
}

void FixtureInicio::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ini = dir.filePath(QStringLiteral("Vek.ini"));
    anterior = Vek;
    Vek = nullptr;
}

void FixtureInicio::TearDown()
{
    Vek = anterior;
}
