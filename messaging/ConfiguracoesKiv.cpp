#include "ConfiguracoesKiv.h"

#include "core/app/Instancia.h"
#include "core/link/ConfigRede.h"
#include "core/link/EnderecosLocais.h"
#include "core/state/FaixaConfiguracao.h"
#include "core/state/Vek.h"
#include "messaging/ModeloKiv.h"
#include "platform/Registry.h"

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

    const Registry r(Vek->ArquivoConfiguracoes());
    const QString chave = ChaveKiv();
    if (r.keyExists(chave)) {
        const auto tem = [&](const char* nome) { return r.valueExists(chave, QLatin1String(nome)); };
        const auto texto = [&](const char* nome) { return r.readString(chave, QLatin1String(nome)); };
        const auto inteiro = [&](const char* nome) { return r.readInteger(chave, QLatin1String(nome)); };
        // A port out of range keeps its default and is named in the log.
        const auto porta = [&](const char* nome, int& campo) {
            if (!tem(nome))
                return;
            try {
                const int lido = inteiro(nome);
                FaixaConfiguracao::Exige(QLatin1String(nome), lido, FaixaConfiguracao::PortaMinima,
                                         FaixaConfiguracao::PortaMaxima);
                campo = lido;
            } catch (const VekError& e) {
                k.NaoLidos.insert(QLatin1String(nome), campo);
                qCWarning(lcConfiguracoes).noquote()
                    << QStringLiteral("configuração %1\\%2 não lida (%3); fica o valor padrão").arg(chave, QLatin1String(nome), e.message());
            }
        };
        if (tem("ApelidoCliente") && !texto("ApelidoCliente").isEmpty())
            k.ApelidoCliente = texto("ApelidoCliente");
        if (tem("IPBroadCast") && !texto("IPBroadCast").isEmpty())
            rede.IPBroadCast = texto("IPBroadCast");
        if (tem("MostrarPopup"))
            k.MostrarPopup = inteiro("MostrarPopup") == 1;
        if (tem("ReproduzirSons"))
            k.ReproduzirSons = inteiro("ReproduzirSons") == 1;
        if (tem("TempoAtualizacao")) {
            k.TempoAtualizacao = inteiro("TempoAtualizacao");
            if (k.TempoAtualizacao < 1000)
                k.TempoAtualizacao = 5000;
        }
        if (tem("ForcarBroadCast"))
            rede.ForcarBroadCast = inteiro("ForcarBroadCast") > 0;
        if (tem("IPDinamicoServidor"))
            k.IPDinamicoServidor = r.readBool(chave, QStringLiteral("IPDinamicoServidor"));
        if (tem("IPDinamicoLocal"))
            k.IPDinamicoLocal = r.readBool(chave, QStringLiteral("IPDinamicoLocal"));
        if (tem("IPServidor") && !texto("IPServidor").isEmpty() && !k.IPDinamicoServidor)
            k.IPServidor = texto("IPServidor");
        if (tem("IPComputador") && !texto("IPComputador").isEmpty() && !k.IPDinamicoLocal)
            rede.IPComputador = texto("IPComputador");
        if (tem("TimeOutUDP")) {
            rede.TimeOutUDP = inteiro("TimeOutUDP");
            if (rede.TimeOutUDP < 100)
                rede.TimeOutUDP = 1000;
        }
        porta("PortaUDP", rede.PortaUDP);
        porta("PortaShocket", k.PortaShocket);
        if (tem("PausaEnvioUDP"))
            rede.PausaEnvioUDP = inteiro("PausaEnvioUDP");
        if (tem("NomeFonte"))
            k.Fonte.Nome = texto("NomeFonte").left(32);
        if (tem("CorFonte"))
            k.Fonte.Cor = quint32(inteiro("CorFonte"));
        if (tem("TamanhoFonte"))
            k.Fonte.TamanhoFonte = inteiro("TamanhoFonte");
        if (tem("EstiloFonte"))
            k.Fonte.Estilo = quint8(inteiro("EstiloFonte") & 0x0F);
        if (tem("EstacoesConfiaveis"))
            k.EstacoesConfiaveis = texto("EstacoesConfiaveis").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString& e : k.EstacoesConfiaveis)
            e = e.trimmed();
        if (tem("ChaveEncerramento"))
            k.ChaveEncerramento = texto("ChaveEncerramento");
    }
    CriaModeloKiv();
}

void GravaConfiguracoesKiv()
{
    TRKiv& k = Kiv();
    if (!k.Carregado)
        return;
    const TConfigRede& rede = ConfigRede();
    Registry r(Vek->ArquivoConfiguracoes());
    const QString chave = ChaveKiv();
    r.writeString(chave, QStringLiteral("ApelidoCliente"), k.ApelidoCliente);
    r.writeInteger(chave, QStringLiteral("MostrarPopup"), k.MostrarPopup ? 1 : 0);
    r.writeInteger(chave, QStringLiteral("ReproduzirSons"), k.ReproduzirSons ? 1 : 0);
    r.writeInteger(chave, QStringLiteral("TempoAtualizacao"), k.TempoAtualizacao);
    r.writeString(chave, QStringLiteral("IPBroadCast"), rede.IPBroadCast);
    r.writeInteger(chave, QStringLiteral("ForcarBroadCast"), rede.ForcarBroadCast ? 1 : 0);
    r.writeBool(chave, QStringLiteral("IPDinamicoServidor"), k.IPDinamicoServidor);
    r.writeBool(chave, QStringLiteral("IPDinamicoLocal"), k.IPDinamicoLocal);
    r.writeString(chave, QStringLiteral("IPServidor"), k.IPServidor);
    r.writeString(chave, QStringLiteral("IPComputador"), rede.IPComputador);
    r.writeInteger(chave, QStringLiteral("TimeOutUDP"), rede.TimeOutUDP);
    // A refused stored value stays in the file while the default stands in for
    // it; once the user sets another, that one is kept from then on.
    const auto inteiro = [&](const QString& nome, int valor) {
        if (k.NaoLidos.value(nome, valor + 1) == valor)
            return;
        k.NaoLidos.remove(nome);
        r.writeInteger(chave, nome, valor);
    };
    inteiro(QStringLiteral("PortaUDP"), rede.PortaUDP);
    inteiro(QStringLiteral("PortaShocket"), k.PortaShocket);
    r.writeInteger(chave, QStringLiteral("PausaEnvioUDP"), rede.PausaEnvioUDP);
    r.writeString(chave, QStringLiteral("NomeFonte"), k.Fonte.Nome.left(32));
    r.writeInteger(chave, QStringLiteral("CorFonte"), int(k.Fonte.Cor));
    r.writeInteger(chave, QStringLiteral("TamanhoFonte"), k.Fonte.TamanhoFonte);
    r.writeInteger(chave, QStringLiteral("EstiloFonte"), k.Fonte.Estilo & 0x0F);
    r.writeString(chave, QStringLiteral("EstacoesConfiaveis"), k.EstacoesConfiaveis.join(QLatin1Char(',')));
    r.writeString(chave, QStringLiteral("ChaveEncerramento"), k.ChaveEncerramento);
    r.sync();
}

void SalvaConfiguracoesKiv()
{
    GravaConfiguracoesKiv();
    LiberaModeloKiv();
}
