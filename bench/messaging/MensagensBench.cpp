// 10,000 chat texts from another station arriving in "Principal" while the
// messaging window shows it: each is read from its frame, filed and added to
// the pane. The figure to watch is the time per text (goal: under 100 us).
//
// A flood of station datagrams from a whole /16 (texts to "Principal",
// presences, presence and channel requests, channel records with long member
// lists): the figure to watch is how much memory the flood leaves held.
#include "core/app/Servicos.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "messaging/Canal.h"
#include "messaging/Cliente.h"
#include "messaging/FiltroEstacoes.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include "MemoriaBench.h"
#include "QuadroTextoEstacao.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int Textos = 10000;

void BM_TextosRecebidosEMostrados(benchmark::State& state)
{
    // The station link is the program's again afterwards: the benchmarks
    // after this one in the binary go through the real one.
    const TLigacaoEstacoes ligacao = LigacaoEstacoes();
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    Kiv().ApelidoCliente = QStringLiteral("Eu");
    LigacaoEstacoes().Envia = [](std::unique_ptr<TBuffer>) { return true; };
    LigacaoEstacoes().OrigemRecebimento = [] { return QStringLiteral("10.0.0.2"); };
    CriaModeloKiv();
    auto ana = std::make_unique<TCliente>();
    ana->Apelido = QStringLiteral("Ana");
    ana->Endereco = QStringLiteral("10.0.0.2");
    ModeloKiv()->Clientes.Adiciona(std::move(ana));
    RegistraJanelasMensagens();
    Servicos().Mensagens.CriaJanela();
    frmKiv->show();
    QApplication::processEvents();

    std::vector<TBuffer> quadros;
    quadros.reserve(Textos);
    for (int i = 0; i < Textos; ++i)
        quadros.push_back(QuadroTextoEstacao(QStringLiteral("Mensagem número %1 para todos os usuários da rede").arg(i)));
    for (auto _ : state) {
        state.PauseTiming();
        frmKiv->acApagarTodas->trigger();
        std::vector<TBuffer> copia = quadros;
        state.ResumeTiming();
        for (TBuffer& b : copia) {
            TrataMensagemRede(b);
            QApplication::processEvents();
        }
        // The last lines still waiting count too.
        frmKiv->DescarregaPainel();
        QApplication::processEvents();
        // The pane shows at least what the channel keeps (Ana's newest) and
        // stays bounded; the last text ends it.
        const QTextDocument& pane = *frmKiv->reMensagem->document();
        const int guardadas = int(ModeloKiv()->Canais.PegaCanalPrincipal()->Mensagens.size());
        if (pane.blockCount() < guardadas || pane.blockCount() > 2 * TFiltroEstacoes::MaximoMensagensCanal
            || !pane.lastBlock().text().endsWith(QStringLiteral("Mensagem número %1 para todos os usuários da rede").arg(Textos - 1)))
            state.SkipWithError("lines lost");
    }
    state.counters["por_texto"] =
        benchmark::Counter(double(Textos) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete frmKiv.data();
    LiberaModeloKiv();
    LigacaoEstacoes() = ligacao;
}
BENCHMARK(BM_TextosRecebidosEMostrados)->Unit(benchmark::kMillisecond)->Iterations(3);

TBuffer quadroEstacao(quint8 tipo, const QByteArray& dados)
{
    TBuffer b(true, 0xA0);
    b.AdicionaByte(tipo);
    b.AdicionaWord(0);
    b.AdicionaBloco(dados.constData(), quint16(dados.size()));
    b.Finaliza();
    return b;
}

void BM_InundacaoEstacoes(benchmark::State& state)
{
    const TLigacaoEstacoes ligacao = LigacaoEstacoes();
    constexpr int Quadros = 400000;
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    ConfigRede().IPBroadCast = QStringLiteral("10.0.255.255");
    Kiv().ApelidoCliente = QStringLiteral("Eu");
    QString origem;
    LigacaoEstacoes().Envia = [](std::unique_ptr<TBuffer>) { return true; };
    LigacaoEstacoes().OrigemRecebimento = [&origem] { return origem; };
    LigacaoEstacoes().PausaAnuncio = [] { return 0; };
    CriaModeloKiv();
    RegistraJanelasMensagens();
    Servicos().Mensagens.CriaJanela();
    frmKiv->show();
    QApplication::processEvents();

    const QString longo = QString(900, QLatin1Char('x'));
    QString membros;
    for (int i = 0; i < 60; ++i)
        membros += QStringLiteral("10.0.%1.%2;").arg(i / 250).arg(1 + i % 250);
    const double antes = MemoriaMB("VmRSS:");
    for (auto _ : state) {
        for (int i = 0; i < Quadros; ++i) {
            origem = QStringLiteral("10.0.%1.%2").arg(1 + (i / 250) % 250).arg(1 + i % 250);
            TBuffer b = [&] {
                switch (i % 4) {
                case 0:
                    return QuadroTextoEstacao(longo + QString::number(i));
                case 1: {
                    TCliente c;
                    c.Apelido = QStringLiteral("E%1").arg(i);
                    c.Endereco = origem;
                    c.Status = 1;
                    return quadroEstacao(TipoMensagemRede::Anuncio, c.MontaRegistro());
                }
                case 2:
                    return quadroEstacao(i % 8 == 2 ? TipoMensagemRede::PedidoAnuncio : TipoMensagemRede::PedidoCanais, {});
                default: {
                    TCanal canal(QStringLiteral("canal %1").arg(i), TCanal::Publico);
                    QByteArray d = canal.MontaRegistro();
                    d.append(membros.toLatin1()).append('\0');
                    return quadroEstacao(TipoMensagemRede::InfoCanal, d);
                }
                }
            }();
            TrataMensagemRede(b);
            if (i % 64 == 0)
                QApplication::processEvents();
        }
        frmKiv->DescarregaPainel();
        QApplication::processEvents();
    }
    state.counters["rss_antes_MB"] = antes;
    state.counters["rss_depois_MB"] = MemoriaMB("VmRSS:");
    state.counters["por_quadro"] =
        benchmark::Counter(double(Quadros) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete frmKiv.data();
    LiberaModeloKiv();
    LigacaoEstacoes() = ligacao;
}
BENCHMARK(BM_InundacaoEstacoes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
