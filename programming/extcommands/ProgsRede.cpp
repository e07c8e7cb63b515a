/*
 * Builds the packets that program the PBX network interface and IoT key, and turns text typed in
 * the network page into stored values. Each EfeProgRede* builder formats one field of
 * C.Edicao.Rede as a parameter string, queues it through Rede, then copies that field into
 * C.Vivo().Rede. LeEnderecoIP and LePorta parse typed text and throw VekError when they refuse it.
 * AplicaEnderecoRede and AplicaPortaRede run them inside guard, store a changed value in
 * C.Edicao.Rede and only then call the matching builder, so the builder reads the new value.
 */
#include "programming/extcommands/ProgsRede.h"

#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "pbx/Codificacao.h"
#include "pbx/Pacote.h"

#include <QStringList>

namespace {

// Writes each octet as three zero-padded decimal digits with no separator, so {192, 168, 0, 10}
// gives "192168000010"; the builders prefix a two-digit field code, giving "03192168000010" for
// the IP.
QString Octetos(const std::array<quint8, 4>& o)
{
    QString s;
    for (quint8 b : o)
        s += QString::asprintf("%03d", b);
    return s;
}

// Queues one network packet; the field is copied into the live record
// whatever the web flag.
template <class Copia>
void Rede(TContextoComandos& C, quint8 Web, const char* Falha, const QString& Parametro, const char* Descricao,
          Copia&& copia)
{
    // The copy into the live record runs only after Armazena returns, so an exception from
    // Armazena skips the copy and leaves C.Vivo() as it was.
    Comandos::Efetua(QString::fromUtf8(Falha) + QStringLiteral("\r\nErro: "), [&] {
        C.Armazena(148, Parametro, QString::fromUtf8(Descricao) + Parametro, Web);
        copia(C.Vivo().Rede, C.Edicao.Rede);
    });
}

} // namespace

void EfeProgRedeAtivacao(TContextoComandos& C, quint8 Web)
{
    // The parameter is field code "01" followed by one digit: "011" only when fbRedeAtiva is
    // exactly 1, and "010" for any other value.
    Rede(C, Web, "Erro ao efetuar programação de Ativação de Rede.",
         C.Edicao.Rede.fbRedeAtiva == 1 ? QStringLiteral("011") : QStringLiteral("010"),
         "Ativação de Rede foi alterado para:", [](TRRede& v, const TRRede& e) { v.fbRedeAtiva = e.fbRedeAtiva; });
}

void EfeProgRedeDHCP(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação de DHCP de Rede.",
         C.Edicao.Rede.fbRedeDHCP == 1 ? QStringLiteral("021") : QStringLiteral("020"),
         "Ativação de DHCP foi alterado para:", [](TRRede& v, const TRRede& e) { v.fbRedeDHCP = e.fbRedeDHCP; });
}

void EfeProgRedeIP(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação do endereço IP Rede.", "03" + Octetos(C.Edicao.Rede.fbIPRede),
         "Alteração do endereço IP. Alterado para:", [](TRRede& v, const TRRede& e) { v.fbIPRede = e.fbIPRede; });
}

void EfeProgRedeMascara(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação da máscara de rede.", "04" + Octetos(C.Edicao.Rede.fbNetMask),
         "Alteração da máscara de rede. Alterado para:", [](TRRede& v, const TRRede& e) { v.fbNetMask = e.fbNetMask; });
}

void EfeProgRedeGateway(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação do Gateway de Rede.", "05" + Octetos(C.Edicao.Rede.fbGateWay),
         "Alteração do Gateway de rede. Alterado para:", [](TRRede& v, const TRRede& e) { v.fbGateWay = e.fbGateWay; });
}

void EfeProgRedePortaUDP(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação da Porta UDP da Rede.", "06" + QString::number(C.Edicao.Rede.fwPortaUDP),
         "Alteração da Porta UDP alterada para:", [](TRRede& v, const TRRede& e) { v.fwPortaUDP = e.fwPortaUDP; });
}

void EfeProgRedePortaTCP(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação da Porta TCP da Rede.", "07" + QString::number(C.Edicao.Rede.fwPortaTCP),
         "Alteração da Porta TCP alterada para:", [](TRRede& v, const TRRede& e) { v.fwPortaTCP = e.fwPortaTCP; });
}

void EfeProgRedePortaHTTP(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação da Porta HTTP da Rede.",
         "08" + QString::number(C.Edicao.Rede.fwPortaHTTP), "Alteração da Porta HTTP alterada para:",
         [](TRRede& v, const TRRede& e) { v.fwPortaHTTP = e.fwPortaHTTP; });
}

void EfeProgRedeLogServer(TContextoComandos& C, quint8 Web)
{
    Rede(C, Web, "Erro ao efetuar programação do log server.", "09" + Octetos(C.Edicao.Rede.fbLogServer),
         "Alteração do log server. Alterado para:",
         [](TRRede& v, const TRRede& e) { v.fbLogServer = e.fbLogServer; });
}

QByteArray PacoteChaveIoT(const QString& Chave, quint8 ContaPaga)
{
    const QByteArray chave = ParaWindows1252(Chave);
    if (chave.size() > 19)
        throw VekError(QStringLiteral("A chave IoT tem mais de 19 caracteres."));
    // Fixed 22-byte layout: byte 0 is code 10, bytes 1 to 19 the key, byte 20 the paid flag and
    // byte 21 the end mark. Zero-initialising keeps unused key bytes at 0, so a 3-byte key fills
    // bytes 1 to 3 and bytes 4 to 19 stay zero.
    QByteArray p(22, '\0');
    p[0] = char(10);
    for (int i = 0; i < chave.size(); ++i)
        p[1 + i] = chave[i];
    p[20] = char(ContaPaga ? 1 : 0);
    p[21] = char(Pacote::FimPacote);
    return p;
}

void EfeProgChaveIoT(TContextoComandos& C, quint8 Web)
{
    Comandos::Efetua(QStringLiteral("Erro ao efetuar programação de Chave IOT.\r\nErro: "), [&] {
        const TRRede& e = C.Edicao.Rede;
        // The log text carries Comandos::Oculto() in place of the key itself. The key and paid
        // flag are copied into the live record only after the packet is stored.
        C.ArmazenaPacote(10, PacoteChaveIoT(e.ChaveIoTAPI, e.ContaIoTPaga),
                         QStringLiteral("Alteração da chave IoT. Alterado para:") + Comandos::Oculto(), Web);
        C.Vivo().Rede.ChaveIoTAPI = e.ChaveIoTAPI;
        C.Vivo().Rede.ContaIoTPaga = e.ContaIoTPaga;
    });
}

std::array<quint8, 4> LeEnderecoIP(const QString& Texto)
{
    const QStringList grupos = Texto.split(QLatin1Char('.'));
    if (grupos.size() != 4)
        throw VekError(QStringLiteral("\"%1\" não é um endereço IP válido.").arg(Texto));
    std::array<quint8, 4> o{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = grupos[i].trimmed().toInt(&ok);
        if (!ok)
            throw VekError(QStringLiteral("\"%1\" não é um número válido.").arg(grupos[i].trimmed()));
        if (v < 0 || v > 255)
            throw VekError(QStringLiteral("O valor %1 está fora da faixa 0 a 255.").arg(v));
        o[i] = quint8(v);
    }
    return o;
}

quint16 LePorta(const QString& Texto)
{
    bool ok = false;
    // Converting to 64 bits lets a large value such as 70000 reach the range message instead of
    // failing as not a number.
    const qint64 v = Texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw VekError(QStringLiteral("\"%1\" não é um número válido.").arg(Texto.trimmed()));
    if (v < 0 || v > 65535)
        throw VekError(QStringLiteral("A porta %1 está fora da faixa 0 a 65535.").arg(v));
    return quint16(v);
}

QString FormataEnderecoIP(const std::array<quint8, 4>& o)
{
    return QString::asprintf("%03u.%03u.%03u.%03u", o[0], o[1], o[2], o[3]);
}

bool AplicaEnderecoRede(TContextoComandos& C, EnderecoRede Qual, const QString& Texto)
{
    return guard(QStringLiteral("Erro no campo IP\r\n"), [&] {
        // Parsing comes first, so a refused text throws before any field is chosen or changed, and
        // guard reports it under its prefix.
        const auto o = LeEnderecoIP(Texto);
        TRRede& r = C.Edicao.Rede;
        std::array<quint8, 4>* campo = nullptr;
        void (*builder)(TContextoComandos&, quint8) = nullptr;
        switch (Qual) {
        case EnderecoRede::IP: campo = &r.fbIPRede; builder = EfeProgRedeIP; break;
        case EnderecoRede::Mascara: campo = &r.fbNetMask; builder = EfeProgRedeMascara; break;
        case EnderecoRede::Gateway: campo = &r.fbGateWay; builder = EfeProgRedeGateway; break;
        case EnderecoRede::LogServer: campo = &r.fbLogServer; builder = EfeProgRedeLogServer; break;
        }
        // An unchanged value queues nothing. Otherwise the field is written before the builder
        // runs, because the builder formats C.Edicao.Rede, and the builder is called with web flag
        // 0.
        if (*campo == o)
            return;
        *campo = o;
        builder(C, 0);
    });
}

bool AplicaPortaRede(TContextoComandos& C, PortaRede Qual, const QString& Texto)
{
    // Any value other than UDP or TCP is treated as HTTP, for the message and for the field and
    // builder chosen below.
    const char* nome = Qual == PortaRede::UDP ? "UDP" : Qual == PortaRede::TCP ? "TCP" : "HTTP";
    return guard(QStringLiteral("Erro no campo porta %1.\r\n").arg(QLatin1String(nome)), [&] {
        const quint16 p = LePorta(Texto);
        TRRede& r = C.Edicao.Rede;
        quint16& campo = Qual == PortaRede::UDP ? r.fwPortaUDP : Qual == PortaRede::TCP ? r.fwPortaTCP : r.fwPortaHTTP;
        if (campo == p)
            return;
        campo = p;
        if (Qual == PortaRede::UDP)
            EfeProgRedePortaUDP(C, 0);
        else if (Qual == PortaRede::TCP)
            EfeProgRedePortaTCP(C, 0);
        else
            EfeProgRedePortaHTTP(C, 0);
    });
}
