#include "AmbienteApp.h"

#include "core/app/Cliente.h"
#include "core/app/ConfiguracoesKiv.h"
#include "core/app/MensagensRede.h"
#include "core/app/ModeloKiv.h"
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
    Kiv() = TRKiv{};
    ConfigRede() = TConfigRede{};
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    LiberaModeloKiv();
    LigacaoEstacoes().EncerraPrograma = {};
    CriaVek();
}

void AmbienteApp::TearDown()
{
    FechaBanco();
    LiberaModeloKiv();
    Kiv() = TRKiv{};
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

EstacoesGravadas::EstacoesGravadas() : anterior_(LigacaoEstacoes())
{
    LigacaoEstacoes().Envia = [this](std::unique_ptr<TBuffer> b) {
        Enviados.push_back(std::move(b));
        return true;
    };
    LigacaoEstacoes().OrigemRecebimento = [this] { return Origem; };
    LigacaoEstacoes().RegistraLog = [this](const QString& l) { Log << l; };
    LigacaoEstacoes().PausaAnuncio = [] { return 0; };
}

EstacoesGravadas::~EstacoesGravadas()
{
    LigacaoEstacoes() = anterior_;
}

QByteArray RegistroEstacao(const QString& Apelido, const QString& Endereco, quint8 Status)
{
    TCliente c;
    c.Apelido = Apelido;
    c.Endereco = Endereco;
    c.Status = Status;
    return c.MontaRegistro();
}
