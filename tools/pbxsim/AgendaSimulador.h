#pragma once
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

class TSimuladorPabx;

// The PBX's phone-book memory as the upload (0xAE) writes it: position ->
// digits. Commands:
//
//   agenda               what it holds, one "AG <position> <digits>" line each
//   agenda recusa P...   refuse the entries for these positions (answer 0x83 0)
//   agenda aceita        refuse nothing again
//   agenda limpa         forget every entry
class TAgendaSimulada : public QObject {
    Q_OBJECT
public:
    explicit TAgendaSimulada(TSimuladorPabx& Simulador);

    std::map<int, QString> Entradas;
    QSet<int> Recusar;
    int Recebidas = 0;   // entries received, refused ones and repeats included
};

// The phone book of a simulator, created and plugged in on first use.
TAgendaSimulada& AgendaSimulada(TSimuladorPabx& Simulador);
// Runs "agenda"; false for another command. Throws std::invalid_argument.
bool ExecutaAgendaSimulada(TSimuladorPabx& Simulador, const QStringList& Partes, QStringList& Saida);
