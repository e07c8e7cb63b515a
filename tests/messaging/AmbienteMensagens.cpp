/*
 * Each test starts and ends with the messaging's settings and model cleared. An EstacoesGravadas
 * swaps the station link's send, origin, log and pause hooks for recording ones until its
 * destructor puts the saved link back.
 */
#include "AmbienteMensagens.h"

#include "core/link/Buffer.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ModeloKiv.h"

void AmbienteMensagens::SetUp()
{
    Kiv() = TRKiv{};
    LiberaModeloKiv();
    LigacaoEstacoes().EncerraPrograma = {};
    AmbienteApp::SetUp();
}

void AmbienteMensagens::TearDown()
{
    LiberaModeloKiv();
    Kiv() = TRKiv{};
    AmbienteApp::TearDown();
}

// anterior_ copies the link before any hook is replaced.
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
