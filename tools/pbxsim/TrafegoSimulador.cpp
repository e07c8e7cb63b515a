/*
 * Carries the simulated trunk calls by pushing frames through the simulator and appending stored
 * tickets to its BilhetesGuardados. Three maps hold the state: pernas_ gives each extension its
 * part of a trunk call (ticket kind, trunk, start), toques_ gives each ringing trunk the extension
 * it rings at and since when, and consultas_ gives each consulting extension the one it consults.
 * numeros_ keeps each trunk's last number for the tickets. Each public action updates the maps,
 * then pushes extension states (0x96), trunk states and progress (0xA3). Tickets come only from
 * encerra and naoAtendida, and each erases what it ticketed, so a second call for the same
 * extension or trunk adds nothing.
 */
#include "TrafegoSimulador.h"

#include "SimuladorPabx.h"
#include "pbx/Pacote.h"
#include "platform/Clock.h"

#include <vector>

namespace {

// Extension states as the PBX pushes them.
constexpr quint8 Livre = 0;
constexpr quint8 ConversaTronco = 3;
constexpr quint8 Tocando = 9;
constexpr quint8 Consultando = 13;
// The sub-state pushed together with Consultando.
constexpr quint8 SubConsulta = 5;
// Pushed wherever a field does not apply (sub-state, line, other extension), and returned by linha
// for an extension with no trunk part.
constexpr quint8 Nenhum = 255;
// Trunk states.
constexpr quint8 TroncoLivre = 0;
constexpr quint8 TroncoAtendido = 2;
constexpr quint8 TroncoTocando = 4;
// Trunk progress (0xA3).
constexpr quint8 ProgressoAtendida = 3;
constexpr quint8 ProgressoFim = 5;

} // namespace

TTrafegoSimulado::TTrafegoSimulado(TSimuladorPabx& Simulador) : sim_(Simulador) {}

QDateTime TTrafegoSimulado::agora() const
{
    return sim_.AgoraPabx();
}

quint8 TTrafegoSimulado::linha(quint16 Ramal) const
{
    const auto p = pernas_.find(Ramal);
    return p == pernas_.end() ? Nenhum : p->second.Tronco;
}

void TTrafegoSimulado::encerra(quint16 Ramal)
{
    const auto p = pernas_.find(Ramal);
    if (p == pernas_.end())
        return;
    const Perna& l = p->second;
    // Clamped at zero because the PBX clock can be set back between start and end: started
    // 10:00:30, ended at 10:00:10 gives -20, ticketed as 0.
    const int duracao = int(std::max<qint64>(0, l.Inicio.secsTo(agora())));
    sim_.BilhetesGuardados.push_back(
        TSimuladorPabx::Bilhete(l.Tipo, Ramal, l.Tronco, numeros_[l.Tronco], false, l.Inicio, duracao));
    pernas_.erase(p);
    // A consultation still open dies with the part, so Transfere pushes the consulting state again
    // if it is called for this extension later.
    consultas_.erase(Ramal);
}

void TTrafegoSimulado::naoAtendida(quint8 Tronco)
{
    const auto t = toques_.find(Tronco);
    if (t == toques_.end())
        return;
    const int duracao = int(std::max<qint64>(0, t->second.Desde.secsTo(agora())));
    sim_.BilhetesGuardados.push_back(
        TSimuladorPabx::Bilhete(252, t->second.Ramal, Tronco, numeros_[Tronco], true, t->second.Desde, duracao));
    toques_.erase(t);
}

void TTrafegoSimulado::Bina(quint8 Tronco, const QString& Numero)
{
    numeros_[Tronco] = Numero;
    // Only the number changes; parts and rings already on the trunk keep going and pick it up in
    // their tickets when they end.
    sim_.Empurra(0x93, QByteArray(1, char(Tronco)) + CompactaDigitos(Numero));
}

void TTrafegoSimulado::Toca(quint16 Ramal, quint8 Tronco, const QString& Numero)
{
    numeros_[Tronco] = Numero;
    // Without caller id nothing is pushed, but the empty number still replaces the trunk's old
    // one, so the ticket does not carry the previous caller.
    if (!Numero.isEmpty())
        sim_.Empurra(0x93, QByteArray(1, char(Tronco)) + CompactaDigitos(Numero));
    // A second Toca on the same trunk moves the ring to the new extension and restarts its time,
    // leaving no ticket for the first.
    toques_[Tronco] = {Ramal, agora()};
    sim_.EmpurraEstadoRamal(0x96, Ramal, Tocando, 0, Tronco, Nenhum);
    sim_.EmpurraTronco(Tronco, TroncoTocando);
}

void TTrafegoSimulado::atende(quint16 Ramal, quint8 Tronco)
{
    // The ring ends without an unanswered ticket, and the part starts now, so its ticket times the
    // talk, not the ringing.
    toques_.erase(Tronco);
    pernas_[Ramal] = {252, Tronco, agora()};
    // Sub-state 252 for an incoming conversation; Disca and Volta push 0 for an outgoing one.
    sim_.EmpurraEstadoRamal(0x96, Ramal, ConversaTronco, 252, Tronco, Nenhum);
    sim_.EmpurraTronco(Tronco, TroncoAtendido);
    sim_.Empurra(0xA3, QByteArray(1, char(Tronco)) + char(ProgressoAtendida));
}

void TTrafegoSimulado::Atende(quint16 Ramal, quint8 Tronco)
{
    atende(Ramal, Tronco);
}

void TTrafegoSimulado::Capta(quint16 Ramal, quint8 Tronco)
{
    // The ringing stops where it rang.
    if (const auto t = toques_.find(Tronco); t != toques_.end() && t->second.Ramal != Ramal)
        sim_.EmpurraEstadoRamal(0x96, t->second.Ramal, Livre, Nenhum, Nenhum, Nenhum);
    atende(Ramal, Tronco);
}

void TTrafegoSimulado::Disca(quint16 Ramal, quint8 Tronco, const QString& Numero)
{
    numeros_[Tronco] = Numero;
    // An outgoing part (kind 0) starts at dialling; with no ringing phase the trunk goes straight
    // to answered.
    pernas_[Ramal] = {0, Tronco, agora()};
    sim_.Empurra(0x93, QByteArray(1, char(Tronco)) + CompactaDigitos(Numero));
    sim_.EmpurraEstadoRamal(0x96, Ramal, ConversaTronco, 0, Tronco, Nenhum);
    sim_.EmpurraTronco(Tronco, TroncoAtendido);
}

void TTrafegoSimulado::Consulta(quint16 Ramal, quint16 Destino)
{
    // One consultation per extension: a new Destino replaces the old one.
    consultas_[Ramal] = Destino;
    sim_.EmpurraEstadoRamal(0x96, Ramal, Consultando, SubConsulta, linha(Ramal), Destino);
}

void TTrafegoSimulado::Volta(quint16 Ramal)
{
    consultas_.erase(Ramal);
    const auto p = pernas_.find(Ramal);
    // With no trunk part there is nothing to return to, so the extension goes idle.
    if (p == pernas_.end())
        sim_.EmpurraEstadoRamal(0x96, Ramal, Livre, Nenhum, Nenhum, Nenhum);
    else
        sim_.EmpurraEstadoRamal(0x96, Ramal, ConversaTronco, p->second.Tipo == 0 ? 0 : 252, p->second.Tronco, Nenhum);
}

void TTrafegoSimulado::Transfere(quint16 Ramal, quint16 Destino, quint8 Tronco)
{
    const auto c = consultas_.find(Ramal);
    // The consulting step is pushed here only when no matching Consulta pushed it already, so a
    // straight transfer shows it too.
    if (c == consultas_.end() || c->second != Destino)
        sim_.EmpurraEstadoRamal(0x96, Ramal, Consultando, SubConsulta, Tronco, Destino);
    // The kind is read before encerra erases the part; with no part the call counts as incoming
    // (252). The count check keeps operator[] from inserting.
    const quint8 tipo = pernas_.count(Ramal) ? pernas_[Ramal].Tipo : 252;
    // The transferring extension gets a ticket for its share; Destino's part starts a new ticket
    // timed from now.
    encerra(Ramal);
    sim_.EmpurraEstadoRamal(0x96, Ramal, Livre, Nenhum, Nenhum, Nenhum);
    pernas_[Destino] = {tipo, Tronco, agora()};
    sim_.EmpurraEstadoRamal(0x96, Destino, ConversaTronco, tipo == 0 ? 0 : 252, Tronco, Nenhum);
}

void TTrafegoSimulado::TransfereSemConsulta(quint16 Ramal, quint16 Destino, quint8 Tronco)
{
    encerra(Ramal);
    sim_.EmpurraEstadoRamal(0x96, Ramal, Livre, Nenhum, Nenhum, Nenhum);
    // The trunk rings again at Destino, so if nobody answers, LiberaTronco files an unanswered
    // ticket for Destino timed from the transfer.
    toques_[Tronco] = {Destino, agora()};
    sim_.EmpurraEstadoRamal(0x96, Destino, Tocando, 0, Tronco, Nenhum);
    sim_.EmpurraTronco(Tronco, TroncoTocando);
}

void TTrafegoSimulado::LiberaTronco(quint8 Tronco)
{
    // Extensions are collected first because encerra erases from pernas_, which would break
    // iterating it directly.
    std::vector<quint16> nele;
    for (const auto& [ramal, perna] : pernas_)
        if (perna.Tronco == Tronco)
            nele.push_back(ramal);
    for (quint16 ramal : nele)
        encerra(ramal);
    // The caller gave up: the extension it rang at stops ringing too.
    const auto toque = toques_.find(Tronco);
    // Read before naoAtendida erases the ring; -1 means nothing was ringing.
    const int tocava = toque == toques_.end() ? -1 : toque->second.Ramal;
    naoAtendida(Tronco);
    sim_.Empurra(0xA3, QByteArray(1, char(Tronco)) + char(ProgressoFim));
    sim_.EmpurraTronco(Tronco, TroncoLivre);
    if (tocava >= 0)
        sim_.EmpurraEstadoRamal(0x96, quint16(tocava), Livre, Nenhum, Nenhum, Nenhum);
}

void TTrafegoSimulado::Desliga(quint16 Ramal, int Tronco)
{
    encerra(Ramal);
    sim_.EmpurraEstadoRamal(0x96, Ramal, Livre, Nenhum, Nenhum, Nenhum);
    // A negative trunk only hangs up the extension; 0 or more also frees the trunk, ending any
    // other parts still on it.
    if (Tronco >= 0)
        LiberaTronco(quint8(Tronco));
}
