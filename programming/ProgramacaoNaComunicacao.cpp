/*
 * Hooks the programming into the communication form: dump blocks (0x91) and clock frames (0x82) go
 * to the receive functions, the form can ask whether the send window is open and which model is
 * edited, and the web list gets a sender with its own TEnlaceComunicacao, owned by the form.
 */
#include "programming/ProgramacaoNaComunicacao.h"

#include "core/link/FormComunicacao.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/RecebimentoProgramacoes.h"

#include <QPointer>
#include <memory>

namespace {

// The web list's sender with its own view of the link (the packet it sent last).
class TEnvioWebComunicacao : public QObject {
public:
    // Enlace is declared before Envio, so it is built before ParaWeb takes it and outlives the
    // sender.
    explicit TEnvioWebComunicacao(QObject* parent) : QObject(parent), Envio(TEnvioProgramacoes::ParaWeb(Enlace))
    {
        // The QPointer makes an acknowledgement arriving after this object is gone do nothing.
        Enlace.Respondido = [envio = QPointer<TEnvioWebComunicacao>(this)](quint64 Quadro) {
            if (envio)
                envio->Envio->ConfirmaQuadro(Quadro);
        };
    }
    TEnlaceComunicacao Enlace;
    std::unique_ptr<TEnvioProgramacoes> Envio;
};

QPointer<TEnvioWebComunicacao> envioWeb;
QPointer<TfrmComunicacao> comunicacao;

} // namespace

void RegistraProgramacao(TfrmComunicacao& Form)
{
    comunicacao = &Form;
    const QString dono = QStringLiteral("programações");
    Form.Rotas.Registra(0x91, dono, [](TBuffer& b) { RecebeProgramacoes(b); });   // a block of the dump
    Form.Rotas.Registra(0x82, dono, [](TBuffer& b) { RecebeRelogio(b); });

    TGanchosComunicacao& g = Form.Ganchos;
    g.JanelaEnvioAberta = [] {
        const TEnvioProgramacoes* envio = TEnvioProgramacoes::Ativo();
        return envio && envio->Aberto;
    };
    g.ModeloEdicao = [] { return ProgramacoesEdicao.fbTipo; };

    // A second registration frees the previous sender first; with none, the pointer is null and
    // delete does nothing.
    delete envioWeb.data();
    envioWeb = new TEnvioWebComunicacao(&Form);
}

TfrmComunicacao* ComunicacaoProgramacao()
{
    return comunicacao;
}

TEnvioProgramacoes* EnvioProgramacoesWeb()
{
    return envioWeb ? envioWeb->Envio.get() : nullptr;
}

bool EnviaProgramacoesWeb(QString& Erro)
{
    TEnvioProgramacoes* envio = EnvioProgramacoesWeb();
    if (!envio) {
        Erro = QStringLiteral("O servidor está desconectado.");
        return false;
    }
    return envio->IniciaWeb(Erro);
}
