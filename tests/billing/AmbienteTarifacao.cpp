/*
 * Copies the billing register fixtures into a scratch folder and empties the global billing state,
 * both when a fixture is made and when it goes away.
 */
#include "AmbienteTarifacao.h"
#include "billing/Tarifacao.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

QString CopiaArquivosRegistro(const QString& destino)
{
    const QDir origem(QStringLiteral(VEK_TEST_DATA "/billing"));
    for (const QString& nome : origem.entryList(QDir::Files)) {
        // Removing first lets QFile::copy, which does not overwrite, succeed when the file is
        // already there.
        QFile::remove(destino + QLatin1Char('/') + nome);
        EXPECT_TRUE(QFile::copy(origem.filePath(nome), destino + QLatin1Char('/') + nome)) << nome.toStdString();
    }
    return destino;
}

static void LimpaGlobais()
{
    Tarifador.reset();
    ListaTarifas = std::make_unique<TListaTarifas>();
    ListaOperadoras = std::make_unique<TListaOperadoras>();
    ListaFeriados.Limpa();
    PrefixosEspeciais.clear();
    // An empty function here drops any draw a test injected.
    DefineSorteioPulsos({});
}

AmbienteTarifacao::AmbienteTarifacao()
{
    LimpaGlobais();
    CopiaArquivosRegistro(dir_.path());
}

AmbienteTarifacao::~AmbienteTarifacao()
{
    LimpaGlobais();
}
