/*
 * Turns one text line into an action on the simulator and the lines to print back. The line is
 * split on whitespace and the lowercased first word picks the command; event and agenda commands
 * are tried first, then this file's own list. Helpers throw std::invalid_argument on bad words,
 * and every exception becomes a single "ERRO" line. Most commands end with a plain "OK", while
 * queries end with their own "OK" line carrying a count or value.
 */
#include "ComandosSimulador.h"

#include "AgendaSimulador.h"
#include "CanalRede.h"
#include "EventosSimulador.h"
#include "SimuladorPabx.h"
#include "TrafegoSimulador.h"
#include "pbx/Pacote.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

int inteiro(const QString& texto, int base = 10)
{
    bool ok = false;
    // Base 16 is used for opcodes and the model byte, base 10 elsewhere.
    const int v = texto.toInt(&ok, base);
    if (!ok)
        throw std::invalid_argument("número inválido: " + texto.toStdString());
    return v;
}

QByteArray hex(const QString& texto)
{
    // Spaces are removed first, so "AB 0c" becomes "AB0C", two bytes; an empty text gives no bytes
    // and is accepted.
    const QString limpo = QString(texto).remove(QLatin1Char(' '));
    if (limpo.size() % 2 != 0 || !QRegularExpression(QStringLiteral("^[0-9a-fA-F]*$")).match(limpo).hasMatch())
        throw std::invalid_argument("hexadecimal inválido: " + texto.toStdString());
    return QByteArray::fromHex(limpo.toLatin1());
}

bool liga(const QString& texto)
{
    // Only these exact lowercase words or digits are accepted.
    if (texto == QLatin1String("on") || texto == QLatin1String("1"))
        return true;
    if (texto == QLatin1String("off") || texto == QLatin1String("0"))
        return false;
    throw std::invalid_argument("use on ou off");
}

// A trunk 0-15.
quint8 tronco(const QString& texto)
{
    const int t = inteiro(texto);
    if (t < 0 || t > 15)
        throw std::invalid_argument("tronco fora de 0 a 15: " + texto.toStdString());
    return quint8(t);
}

// A trunk, or "-" for none (255).
quint8 linha(const QString& texto)
{
    // 255 is what "no trunk" is sent as.
    return texto == QLatin1String("-") ? quint8(255) : tronco(texto);
}

// An extension index of the table.
quint16 ramal(const QString& texto)
{
    const int r = inteiro(texto);
    // Indexes run over 744 extensions, 0 to 743.
    if (r < 0 || r >= 744)
        throw std::invalid_argument("ramal fora de 0 a 743: " + texto.toStdString());
    return quint16(r);
}

// The index of the extension whose number (the simulator numbers extension
// index i as 200 + i) is the text.
int indiceDoRamal(const QString& numero)
{
    const int n = inteiro(numero);
    if (n < TSimuladorPabx::PrimeiroRamal || n >= TSimuladorPabx::PrimeiroRamal + 744)
        throw std::invalid_argument("ramal fora de 200 a 943: " + numero.toStdString());
    // E.g. "205" gives 5 and "943" gives 743; 199 and 944 throw.
    return n - TSimuladorPabx::PrimeiroRamal;
}

QString paraHex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex()).toUpper();
}

} // namespace

TComandosSimulador::TComandosSimulador(TSimuladorPabx& simulador, TCanalTcp* tcp) : sim_(simulador), tcp_(tcp)
{
    // Creating the agenda now registers its frame handler, so uploads are answered before any
    // agenda command is typed.
    AgendaSimulada(sim_);
}

QStringList TComandosSimulador::Executa(const QString& Linha)
{
    // Collapsing whitespace means a blank line yields no words and no output, not even OK.
    const QStringList p = Linha.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.isEmpty())
        return {};
    const QString c = p[0].toLower();
    // exige(n) asks for n words after the command word.
    auto exige = [&](int n) {
        if (p.size() < n + 1)
            throw std::invalid_argument("faltam argumentos");
    };
    // Words from de on are joined with nothing between them, so hex can be typed in spaced groups:
    // "quadro 96 01 02" sends 0102.
    auto resto = [&](int de) { return p.mid(de).join(QString()); };
    QStringList saida;
    try {
        // These run first, so their command words win over the ones below; agenda lines already in
        // saida are followed by OK.
        if (ExecutaEventoSimulado(sim_, p) || ExecutaAgendaSimulada(sim_, p, saida)) {
        } else if (c == QLatin1String("silencio")) {
            exige(1);
            sim_.Silencioso = liga(p[1]);
        } else if (c == QLatin1String("atraso")) {
            exige(1);
            sim_.AtrasoMs = inteiro(p[1]);
        } else if (c == QLatin1String("ignorar")) {
            exige(1);
            sim_.IgnorarProximos = inteiro(p[1]);
        } else if (c == QLatin1String("corromper")) {
            exige(1);
            sim_.CorromperProximos = inteiro(p[1]);
            // With no words after the count the prefix is empty.
            sim_.CorromperPrefixo = hex(resto(2));
        } else if (c == QLatin1String("baud")) {
            exige(1);
            sim_.Baud = inteiro(p[1]);
        } else if (c == QLatin1String("instalado")) {
            exige(1);
            sim_.Identidade.Instalado = liga(p[1]);
        } else if (c == QLatin1String("modelo")) {
            exige(1);
            // The model is read in hex: "modelo 1A" gives 0x1A.
            sim_.Identidade.Modelo = quint8(inteiro(p[1], 16));
        } else if (c == QLatin1String("versao")) {
            exige(2);
            sim_.Identidade.VersaoMaior = quint8(inteiro(p[1]));
            sim_.Identidade.VersaoMenor = quint8(inteiro(p[2]));
        } else if (c == QLatin1String("quadro")) {
            exige(1);
            sim_.Empurra(quint8(inteiro(p[1], 16)), hex(resto(2)));
        } else if (c == QLatin1String("estendido")) {
            exige(3);
            auto endereco = [](const QString& t) { return t == QLatin1String("-") ? QString() : t; };
            // Two addresses follow the opcode, "-" for none, and the data starts at the fourth
            // word.
            sim_.EmpurraEstendido(quint8(inteiro(p[1], 16)), hex(resto(4)), endereco(p[2]), endereco(p[3]));
        } else if (c == QLatin1String("bruto")) {
            exige(1);
            sim_.EmpurraBruto(hex(resto(1)));
        } else if (c == QLatin1String("estado")) {
            // Without data these push an empty payload, since there is no exige.
            sim_.Empurra(0x96, hex(resto(1)));
        } else if (c == QLatin1String("evento")) {
            sim_.Empurra(0x9A, hex(resto(1)));
        } else if (c == QLatin1String("bina")) {
            exige(2);
            sim_.Trafego().Bina(tronco(p[1]), p[2]);
        } else if (c == QLatin1String("bilhete")) {
            exige(1);
            sim_.BilhetesGuardados.push_back(hex(resto(1)));
        } else if (c == QLatin1String("ramal")) {
            exige(4);
            // An optional sixth word is read as a number, default 255, and an optional seventh as
            // the opcode in hex, default 0x96: "ramal 10 3 0 2" pushes 0x96 for 10, 3, 0, trunk 2,
            // 255.
            const quint8 opcode = p.size() > 6 ? quint8(inteiro(p[6], 16)) : quint8(0x96);
            sim_.EmpurraEstadoRamal(opcode, quint16(inteiro(p[1])), quint8(inteiro(p[2])), quint8(inteiro(p[3])),
                                    linha(p[4]), p.size() > 5 ? quint16(inteiro(p[5])) : quint16(255));
        } else if (c == QLatin1String("tronco")) {
            exige(2);
            sim_.EmpurraTronco(tronco(p[1]), quint8(inteiro(p[2])));
        } else if (c == QLatin1String("progresso")) {
            exige(2);
            // Two bytes, trunk then value: "progresso 3 7" pushes 03 07.
            sim_.Empurra(0xA3, QByteArray(1, char(tronco(p[1]))) + char(inteiro(p[2])));
        } else if (c == QLatin1String("desvio")) {
            exige(1);
            sim_.DefineDesvio(inteiro(p[1]));
        } else if (c == QLatin1String("perde-bilhetes")) {
            sim_.BilhetesGuardados.clear();
        } else if (c == QLatin1String("bilhetes")) {
            saida << QStringLiteral("OK guardados=%1 entregues=%2 pedidos=%3")
                         .arg(sim_.BilhetesGuardados.size())
                         .arg(sim_.BilhetesEntregues)
                         .arg(sim_.PedidosBilhetes);
            // A query: its own OK line replaces the plain one.
            return saida;
        } else if (c == QLatin1String("toca")) {
            exige(3);
            // "-" rings with no number.
            sim_.Trafego().Toca(ramal(p[1]), tronco(p[2]), p[3] == QLatin1String("-") ? QString() : p[3]);
        } else if (c == QLatin1String("atende")) {
            exige(2);
            sim_.Trafego().Atende(ramal(p[1]), tronco(p[2]));
        } else if (c == QLatin1String("capta")) {
            exige(2);
            sim_.Trafego().Capta(ramal(p[1]), tronco(p[2]));
        } else if (c == QLatin1String("disca")) {
            exige(3);
            sim_.Trafego().Disca(ramal(p[1]), tronco(p[2]), p[3]);
        } else if (c == QLatin1String("consulta")) {
            exige(2);
            sim_.Trafego().Consulta(ramal(p[1]), ramal(p[2]));
        } else if (c == QLatin1String("volta")) {
            exige(1);
            sim_.Trafego().Volta(ramal(p[1]));
        } else if (c == QLatin1String("transfere")) {
            exige(3);
            sim_.Trafego().Transfere(ramal(p[1]), ramal(p[2]), tronco(p[3]));
        } else if (c == QLatin1String("cega")) {
            exige(3);
            sim_.Trafego().TransfereSemConsulta(ramal(p[1]), ramal(p[2]), tronco(p[3]));
        } else if (c == QLatin1String("desliga")) {
            exige(1);
            // "desliga - T" frees trunk T; "desliga R" hangs up extension R, with -1 meaning no
            // trunk when none is given.
            if (p[1] == QLatin1String("-")) {
                exige(2);
                sim_.Trafego().LiberaTronco(tronco(p[2]));
            } else {
                sim_.Trafego().Desliga(ramal(p[1]), p.size() > 2 ? int(tronco(p[2])) : -1);
            }
        } else if (c == QLatin1String("registro")) {
            // Seven words at least: type, a number, trunk or "-", number dialled, date, time, and
            // an optional eighth number defaulting to 0.
            exige(6);
            static const QStringList tipos{QStringLiteral("sainte"), QStringLiteral("interna"),
                                           QStringLiteral("entrante"), QStringLiteral("naoatendida")};
            const int k = int(tipos.indexOf(p[1].toLower()));
            if (k < 0)
                throw std::invalid_argument("tipo de bilhete: sainte, interna, entrante ou naoatendida");
            // The date and time are two words joined by one space before parsing.
            const QDateTime inicio = QDateTime::fromString(p[5] + u' ' + p[6], QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!inicio.isValid())
                throw std::invalid_argument("data e hora: DD/MM/AAAA HH:MM:SS");
            // An internal call's number is the other extension's, as Vek shows it.
            const QString numero = k == 1 ? QString::number(indiceDoRamal(p[4])) : p[4];
            // Outgoing is type 0, internal 1, and incoming and unanswered both 252, the unanswered
            // flag telling them apart.
            sim_.BilhetesGuardados.push_back(TSimuladorPabx::Bilhete(
                k == 0 ? 0 : k == 1 ? 1 : 252, quint16(inteiro(p[2])), linha(p[3]), numero, k == 3, inicio,
                p.size() > 7 ? inteiro(p[7]) : 0));
        } else if (c == QLatin1String("porta")) {
            exige(1);
            // Only the exact words "ok" and "recusa" are accepted.
            if (p[1] == QLatin1String("recusa"))
                sim_.RecusaPortas = true;
            else if (p[1] == QLatin1String("ok"))
                sim_.RecusaPortas = false;
            else
                throw std::invalid_argument("use ok ou recusa");
        } else if (c == QLatin1String("corte")) {
            exige(1);
            if (p[1] == QLatin1String("recusa"))
                sim_.RecusaCortes = true;
            else if (p[1] == QLatin1String("ok"))
                sim_.RecusaCortes = false;
            else
                throw std::invalid_argument("use ok ou recusa");
        } else if (c == QLatin1String("cortes")) {
            for (quint16 r : std::as_const(sim_.Cortes))
                saida << QStringLiteral("CT %1").arg(r);
            saida << QStringLiteral("OK %1").arg(sim_.Cortes.size());
            return saida;
        } else if (c == QLatin1String("portas")) {
            // The second name keeps the output list from being hidden inside the loop.
            for (const auto& [porteiro, saida_] : std::as_const(sim_.AcionamentosPortas))
                saida << QStringLiteral("PT %1 %2").arg(porteiro).arg(saida_);
            saida << QStringLiteral("OK %1").arg(sim_.AcionamentosPortas.size());
            return saida;
        } else if (c == QLatin1String("memoria")) {
            exige(2);
            const int endereco = inteiro(p[1]);
            // Addresses are 16 bits, 0 to 65535.
            if (endereco < 0 || endereco > 0xFFFF)
                throw std::invalid_argument("endereço fora da memória: " + p[1].toStdString());
            sim_.GravaMemoria(quint16(endereco), hex(resto(2)));
        } else if (c == QLatin1String("teclas")) {
            for (const TComandoTerminalPabx& t : std::as_const(sim_.ComandosTerminal))
                saida << QStringLiteral("TC %1 %2 %3")
                             .arg(t.Ramal)
                             .arg(t.Acao)
                             .arg(t.Digitos.isEmpty() ? QStringLiteral("-") : t.Digitos);
            saida << QStringLiteral("OK %1").arg(sim_.ComandosTerminal.size());
            return saida;
        } else if (c == QLatin1String("gravacao")) {
            // A negative value means nothing is being recorded.
            saida << (sim_.GravandoISD < 0 ? QStringLiteral("OK parado")
                                           : QStringLiteral("OK gravando %1").arg(sim_.GravandoISD));
            return saida;
        } else if (c == QLatin1String("recebidos")) {
            for (const QByteArray& q : std::as_const(sim_.Recebidos))
                saida << QStringLiteral("RX ") + paraHex(q);
            saida << QStringLiteral("OK %1").arg(sim_.Recebidos.size());
            return saida;
        } else if (c == QLatin1String("programacoes")) {
            for (const QByteArray& q : std::as_const(sim_.Programacoes))
                saida << QStringLiteral("PG ") + paraHex(q);
            saida << QStringLiteral("OK %1").arg(sim_.Programacoes.size());
            return saida;
        } else if (c == QLatin1String("relogio")) {
            // An unset clock prints "OK -".
            saida << (sim_.Relogio.isValid()
                          ? QStringLiteral("OK ") + sim_.Relogio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                          : QStringLiteral("OK -"));
            return saida;
        } else if (c == QLatin1String("limpa")) {
            // Stored tickets, cuts and the agenda are left as they are.
            sim_.Recebidos.clear();
            sim_.Programacoes.clear();
            sim_.ComandosTerminal.clear();
            sim_.ComandosISD.clear();
            sim_.AcionamentosPortas.clear();
            sim_.Rejeitados.clear();
            sim_.ErrosChecksum = 0;
        } else if (c == QLatin1String("desconecta")) {
            // The simulator may run without a TCP channel, so these commands check for one.
            if (!tcp_)
                throw std::invalid_argument("sem canal TCP");
            tcp_->Desconecta();
        } else if (c == QLatin1String("recusa")) {
            exige(1);
            if (!tcp_)
                throw std::invalid_argument("sem canal TCP");
            // "recusa on" stops listening, "recusa off" listens again.
            tcp_->Recusa(liga(p[1]));
        } else if (c == QLatin1String("eco")) {
            exige(1);
            Eco = liga(p[1]);
        } else if (c == QLatin1String("info")) {
            const TIdentidadePabx& i = sim_.Identidade;
            saida << QStringLiteral(
                         "OK modelo=%1 versao=%2.%3 instalado=%4 recebidos=%5 errosChecksum=%6 rejeitados=%7")
                         .arg(i.Modelo, 2, 16, QLatin1Char('0'))
                         .arg(i.VersaoMaior)
                         .arg(i.VersaoMenor)
                         .arg(i.Instalado ? 1 : 0)
                         .arg(sim_.Recebidos.size())
                         .arg(sim_.ErrosChecksum)
                         .arg(sim_.Rejeitados.size());
            return saida;
        } else if (c == QLatin1String("sair")) {
            // Only sets the flag; this line still gets OK.
            Sair = true;
        } else {
            throw std::invalid_argument("comando desconhecido: " + c.toStdString());
        }
    } catch (const std::exception& e) {
        // Lines gathered before the exception are discarded; only the ERRO line returns.
        return {QStringLiteral("ERRO ") + QString::fromUtf8(e.what())};
    }
    saida << QStringLiteral("OK");
    return saida;
}
