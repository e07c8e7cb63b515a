#include "AmbienteApp.h"

#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/link/ConfigRede.h"
#include "core/users/ListaUsuarios.h"

#include <QDir>

void AmbienteApp::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Downloaded pages go to the cache folder: this test's own.
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toLocal8Bit());
    msgs = std::make_unique<ScriptedMessages>();
    servicos = std::make_unique<ServicosScope>();
    ConfigRede() = TConfigRede{};
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    CriaVek();
}

void AmbienteApp::TearDown()
{
    FechaBanco();
    vek.reset();
    servicos.reset();
    msgs.reset();
}

void AmbienteApp::CriaVek(const QStringList& Parametros)
{
    vek.reset();
    vek = std::make_unique<VekScope>(ArquivoIni(), Parametros);
    (*vek)->BaseDados = dir.filePath(QStringLiteral("DADOS"));
}

void AmbienteApp::AbreBancoTeste()
{
    const QString pasta = dir.filePath(QStringLiteral("DADOS"));
    QDir().mkpath(pasta);
    AbreBanco(pasta, ConfigBanco{});
    AtualizaTabelasBanco();
}
