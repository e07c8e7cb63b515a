#pragma once
#include <QString>
#include <QStringList>

class TSimuladorPabx;
class TCanalTcp;

// The simulator's command line protocol: one command a line, answered by
// zero or more data lines and then one line "OK ..." or "ERRO ...". Numbers
// are decimal, opcodes and frame data hexadecimal ("quadro 96 0102aa").
//
//   silencio on|off       answer nothing
//   atraso MS             answer MS milliseconds late
//   ignorar N             leave the next N requests unanswered
//   corromper N [HEX]     send the next N frames with a wrong checksum (only frames
//                         whose bytes from the opcode on start with HEX: "9172")
//   baud N                emulate a serial line of N bit/s (0: off)
//   instalado 0|1         this station installed on the PBX
//   modelo HH             model code
//   versao MAIOR MENOR    firmware version
//   quadro OP HEX         push a frame
//   estendido OP ORIGEM DESTINO HEX   push a station frame ("-" for an empty address)
//   bruto HEX             push raw bytes
//   estado HEX            push an extension state (0x96)
//   evento HEX            push an access or time-clock event (0x9A)
//   ev, evbilhete         events and event tickets by name (EventosSimulador.h)
//   agenda ...            the phone-book memory (AgendaSimulador.h)
//   bina TRONCO NUMERO    the trunk's caller number (0x93), also for its tickets
//   bilhete HEX           store a call ticket, handed out at the next poll (0xAD)
//   ramal R ESTADO SUB LINHA [A] [OP]  push extension R's state (LINHA "-" none; A the other
//                         party; OP the terminal code of the own extension, else 0x96)
//   tronco T ESTADO       set trunk T's state and push every trunk state (0x95)
//   progresso T FASE      push trunk T's call progress (0xA3)
//   toca R T NUMERO       a call from NUMERO ("-": no caller id) on trunk T rings at extension R
//   atende R T            extension R answers trunk T
//   capta R T             extension R picks up trunk T's call ringing at another extension
//   disca R T NUMERO      extension R calls NUMERO out on trunk T
//   consulta R D          extension R holds its trunk call and consults extension D
//   volta R               the consultation ends: R talks on its trunk again
//   transfere R D T       extension R hands trunk T's call over to extension D and hangs up
//   cega R D T            extension R hangs up and trunk T's call rings at extension D
//   desliga R [T]         extension R hangs up (and trunk T ends and goes free)
//   desliga - T           the far end hangs up: trunk T ends and goes free (a call
//                         still ringing stops: the extension it rang at goes idle)
//                         Every trunk call carried leaves a stored ticket of each
//                         extension's part, handed out at the next polls (TrafegoSimulador.h)
//   desvio S              the PBX's clock (its tickets, the dump's clock) runs S seconds from the program's
//                         from now on, until Vek sets it (0x82)
//   perde-bilhetes        the PBX loses the tickets it stored and has not handed out yet
//   bilhetes              "OK guardados=<still stored> entregues=<handed out> pedidos=<requests (0xAD) taken up>"
//   registro TIPO R T NUMERO DD/MM/AAAA HH:MM:SS [SEGUNDOS]   store a call ticket of
//                         extension index R (TIPO sainte, interna, entrante or naoatendida;
//                         T "-" none; NUMERO the other party's number: for interna the
//                         other extension's number, 200 + its index, as Vek shows it)
//   porta ok|recusa       confirm door actuations (0xA9) or leave them unanswered
//   portas                the door actuations received, one "PT <door phone> <output>" line each
//   corte ok|recusa       confirm call cuts (0xA2) and hang the extension up, or leave them unanswered
//   cortes                the cuts received, one "CT <extension>" line each
//   memoria ENDERECO HEX  write the memory the reads (0xAB) see, from ENDERECO on
//   recebidos             the frames received, one "RX <hex>" line each
//   programacoes          the programming packets received, one "PG <hex>" line each
//   relogio               the clock last set by Vek
//   teclas                what the operator extension keyed (0x97), one
//                         "TC <extension> <action> <digits>" line each ("-": no digits)
//   gravacao              the voice chip: "OK gravando <slot>" or "OK parado"
//   limpa                 forget what was received (frames, packets, keyed
//                         commands, record commands, refused requests)
//   desconecta            close the TCP connection from the PBX's side
//   recusa on|off         refuse TCP connections
//   eco on|off            print "RX <hex>" as frames arrive
//   info                  identity and counters
//   sair                  end the program
class TComandosSimulador {
public:
    explicit TComandosSimulador(TSimuladorPabx& Simulador, TCanalTcp* Tcp = nullptr);

    QStringList Executa(const QString& Linha);
    bool Eco = false;
    bool Sair = false;

private:
    TSimuladorPabx& sim_;
    TCanalTcp* tcp_;
};
