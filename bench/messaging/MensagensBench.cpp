// 10,000 chat texts from another station arriving in "Principal" while the
// messaging window shows it: each is read from its frame, filed and added to
// the pane. The figure to watch is the time per text (goal: under 100 us).
#include "core/app/ConfiguracoesKiv.h"
#include "core/app/MensagensRede.h"
#include "core/app/ModeloKiv.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmKiv.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTextEdit>
#include <memory>
#include <vector>

namespace {

constexpr int Textos = 10000;

void BM_TextosRecebidosEMostrados(benchmark::State& state)
{
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    Kiv().ApelidoCliente = QStringLiteral("Eu");
    LigacaoEstacoes().Envia = [](std::unique_ptr<TBuffer>) { return true; };
    LigacaoEstacoes().OrigemRecebimento = [] { return QStringLiteral("10.0.0.2"); };
    CriaModeloKiv();
    auto ana = std::make_unique<TCliente>();
    ana->Apelido = QStringLiteral("Ana");
    ana->Endereco = QStringLiteral("10.0.0.2");
    ModeloKiv()->Clientes.Adiciona(std::move(ana));
    RegistraServicosKiv();
    Servicos().Terminal.CriaJanelaKiv();
    frmKiv->show();
    QApplication::processEvents();

    std::vector<TBuffer> quadros;
    quadros.reserve(Textos);
    for (int i = 0; i < Textos; ++i) {
        TBuffer b(true, 0xA0);
        b.AdicionaByte(TipoMensagemRede::Texto);
        b.AdicionaWord(0);
        b.AdicionaTexto(QString(), 16);
        b.AdicionaTexto(CanalPrincipal, 33);
        b.AdicionaTexto(QStringLiteral("Mensagem número %1 para todos os usuários da rede").arg(i), -1);
        b.Finaliza();
        quadros.push_back(b);
    }
    for (auto _ : state) {
        state.PauseTiming();
        ModeloKiv()->Canais.PegaCanalPrincipal()->Mensagens.clear();
        frmKiv->DescarregaPainel();
        frmKiv->reMensagem->clear();
        std::vector<TBuffer> copia = quadros;
        state.ResumeTiming();
        for (TBuffer& b : copia) {
            TrataMensagemRede(b);
            QApplication::processEvents();
        }
        // The last lines still waiting count too.
        frmKiv->DescarregaPainel();
        QApplication::processEvents();
        if (frmKiv->reMensagem->document()->blockCount() != Textos)
            state.SkipWithError("lines lost");
    }
    state.counters["por_texto"] =
        benchmark::Counter(double(Textos) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete frmKiv.data();
    LiberaModeloKiv();
}
BENCHMARK(BM_TextosRecebidosEMostrados)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
