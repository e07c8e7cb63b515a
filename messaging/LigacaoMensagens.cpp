#include "LigacaoMensagens.h"

#include "core/link/Buffer.h"
#include "core/link/FormComunicacao.h"
#include "core/util/TimerTarefa.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "platform/ErrorGuard.h"

#include <QPointer>
#include <QTimer>

namespace {

QPointer<TfrmComunicacao>& ligacao()
{
    static QPointer<TfrmComunicacao> c;
    return c;
}

QPointer<QTimer>& presenca()
{
    static QPointer<QTimer> t;
    return t;
}

// A tick while the station link is down stops the timer until it comes up.
void atualizaPresenca(QTimer& Timer, bool Inicio)
{
    const TfrmComunicacao* c = ligacao();
    if (!c || !c->ComunicacaoRede.Ativo) {
        Timer.stop();
        return;
    }
    Timer.setInterval(qMax(1000, AtualizaPresencaKiv(Inicio)));
}

} // namespace

void LigaMensagensComunicacao(TfrmComunicacao& Comunicacao)
{
    ligacao() = &Comunicacao;
    Comunicacao.Rotas.Registra(0xA0, QStringLiteral("estações"), [](TBuffer& b) { TrataMensagemRede(b); });
    // The listed stations (this computer's too) are served before a flood from others.
    Comunicacao.EstacaoConhecida = [](const QString& endereco) {
        const TModeloKiv* m = ModeloKiv();
        if (!m)
            return false;
        for (int i = 0; i < m->Clientes.Count(); ++i)
            if (IPDaEstacao(m->Clientes.Item(i)->Endereco) == endereco)
                return true;
        return false;
    };
    QTimer* timer = CriaTimerTarefa(Comunicacao, [](QTimer& t) { atualizaPresenca(t, false); });
    presenca() = timer;
    QObject::connect(&Comunicacao, &TfrmComunicacao::RedeEstacoesAtiva, timer, [timer](bool ativa) {
        if (!ativa) {
            timer->stop();
            return;
        }
        // Other stations learn of this one and tell of themselves.
        guard(QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: "),
              [timer] {
                  atualizaPresenca(*timer, true);
                  timer->start();
              });
    });
}

TfrmComunicacao* ComunicacaoMensagens()
{
    return ligacao();
}

QTimer* TimerPresencaEstacoes()
{
    return presenca();
}
