#include "ConfiguracoesKiv.h"

#include "core/app/Instancia.h"
#include "core/link/ConfigRede.h"
#include "core/link/EnderecosLocais.h"
#include "core/state/ValoresConfiguracao.h"
#include "core/state/Vek.h"
#include "messaging/ModeloKiv.h"
#include "platform/Registry.h"

#include <limits>

TRKiv& Kiv()
{
    static TRKiv kiv;
    return kiv;
}

QString EnderecoEstacao(const QString& IP, int Instancia)
{
    return Instancia > 1 ? IP + QLatin1Char('#') + QString::number(Instancia) : IP;
}

QString IPDaEstacao(const QString& Estacao)
{
    return Estacao.section(QLatin1Char('#'), 0, 0);
}

int InstanciaDaEstacao(const QString& Estacao)
{
    const int n = Estacao.section(QLatin1Char('#'), 1, 1).toInt();
    return n > 1 ? n : 1;
}

QString EstacaoLocal()
{
    return EnderecoEstacao(ConfigRede().IPComputador, Kiv().Instancia);
}

QString ChaveKiv()
{
    return Vek->ChaveRegistro() + QStringLiteral("\\KIV");
}

namespace {

QString nomeComputador()
{
    const QString nome = NomeComputador();
    return nome.left(1).toUpper() + nome.mid(1).toLower();
}

// The values of the key, in the order they are read; the same list serves
// loading and saving. The addresses of a dynamic setting are this
// computer's own: the stored ones are neither read nor written over then.
template <class Op>
void valoresKiv(Op& op, TRKiv& k, TConfigRede& rede)
{
    op.textoNaoVazio(QStringLiteral("ApelidoCliente"), k.ApelidoCliente);
    op.textoNaoVazio(QStringLiteral("IPBroadCast"), rede.IPBroadCast);
    op.valor(QStringLiteral("MostrarPopup"), k.MostrarPopup);
    op.valor(QStringLiteral("ReproduzirSons"), k.ReproduzirSons);
    op.valor(QStringLiteral("TempoAtualizacao"), k.TempoAtualizacao, TRKiv::TempoAtualizacaoMinimo,
             std::numeric_limits<int>::max());
    op.valor(QStringLiteral("ForcarBroadCast"), rede.ForcarBroadCast);
    op.valor(QStringLiteral("IPDinamicoServidor"), k.IPDinamicoServidor);
    op.valor(QStringLiteral("IPDinamicoLocal"), k.IPDinamicoLocal);
    if (!k.IPDinamicoServidor)
        op.textoNaoVazio(QStringLiteral("IPServidor"), k.IPServidor);
    if (!k.IPDinamicoLocal)
        op.textoNaoVazio(QStringLiteral("IPComputador"), rede.IPComputador);
    op.valor(QStringLiteral("TimeOutUDP"), rede.TimeOutUDP);
    op.porta(QStringLiteral("PortaUDP"), rede.PortaUDP);
    op.porta(QStringLiteral("PortaShocket"), k.PortaShocket);
    op.valor(QStringLiteral("PausaEnvioUDP"), rede.PausaEnvioUDP);
    op.valor(QStringLiteral("NomeFonte"), k.Fonte.Nome);
    op.valor(QStringLiteral("CorFonte"), k.Fonte.Cor);
    op.valor(QStringLiteral("TamanhoFonte"), k.Fonte.TamanhoFonte);
    op.valor(QStringLiteral("EstiloFonte"), k.Fonte.Estilo);
    // Kept as one text, the addresses separated by commas.
    QString confiaveis = k.EstacoesConfiaveis.join(QLatin1Char(','));
    op.valor(QStringLiteral("EstacoesConfiaveis"), confiaveis);
    k.EstacoesConfiaveis = confiaveis.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& e : k.EstacoesConfiaveis)
        e = e.trimmed();
    op.valor(QStringLiteral("ChaveEncerramento"), k.ChaveEncerramento);
}

} // namespace

void CarregaConfiguracoesKiv()
{
    TRKiv& k = Kiv();
    TConfigRede& rede = ConfigRede();
    k = TRKiv{};
    rede = TConfigRede{};
    rede.IPComputador = IPLocal();
    k.NomeComputador = nomeComputador();
    const TInstancia instancia(Vek->Parametros());
    k.Instancia = instancia.Numero();
    // Instances on one computer are told apart by their central.
    k.ApelidoCliente = k.NomeComputador + instancia.SufixoTitulo();
    k.IPServidor = rede.IPComputador;
    k.FontePadrao = k.Fonte;
    k.Carregado = true;

    // A value that cannot be read keeps its default and is named in the
    // log; the others are read all the same, and the save leaves it in the
    // file as it was.
    const Registry r(Vek->ArquivoConfiguracoes());
    const QString chave = ChaveKiv();
    if (r.keyExists(chave)) {
        LeituraFalha falha{{}, k.NaoLidos};
        const LeitorConfiguracao leitor(r, chave, falha);
        valoresKiv(leitor, k, rede);
        if (rede.TimeOutUDP < 100)
            rede.TimeOutUDP = 1000;
        k.Fonte.Nome = k.Fonte.Nome.left(32);
        k.Fonte.Estilo &= 0x0F;
    }
    CriaModeloKiv();
}

void GravaConfiguracoesKiv()
{
    TRKiv& k = Kiv();
    if (!k.Carregado)
        return;
    Registry r(Vek->ArquivoConfiguracoes());
    GravadorConfiguracao gravador(r, ChaveKiv(), k.NaoLidos);
    valoresKiv(gravador, k, ConfigRede());
    r.sync();
}

void SalvaConfiguracoesKiv()
{
    GravaConfiguracoesKiv();
    LiberaModeloKiv();
}
