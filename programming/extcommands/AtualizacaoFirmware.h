#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The firmware update: the device families the wizard offers, the check of
// the ".hex" file and the flashing program each family needs, started with
// an argument list (never through a shell).
namespace AtualizacaoFirmware {

constexpr int Dispositivos = 15;

enum class Chip { LPC2136Parcial, LPC2136, LPC2103, STM32F4, STM32F1, STM32F0 };

// The device list's entries, index 0-14.
QString NomeDispositivo(int Indice);
Chip ChipDispositivo(int Indice);
// The entry of a connected PBX (firmware above 5.10): 0x20 and 0x25 → 14,
// 0x21-0x23 → 6, 0x24 and 0x26 → 13; -1 for any other model.
int DispositivoDoModelo(quint8 Modelo);

// The step instructions, step 0-5.
QString TextoPasso(int Passo);
// The text shown instead of the completion steps when the flashing failed:
// what went wrong and what to check before trying again (the jumper only in
// the manual mode).
QString TextoFalha(const QString& Motivo, bool Automatico, const QString& Porta);

// An Intel HEX file: every line a record ":" + count + address + type + data
// + checksum with its checksum right, types 00-05 only, and the end record
// last. The reason it is refused, or empty when it is good.
QString ValidaHex(const QByteArray& Conteudo);

struct Gravador {
    QString Programa;
    QStringList Argumentos;
};

// The program and its arguments. Porta is the serial device, Arquivo the
// firmware file as copied (full path); BaixaVelocidade asks 9600 instead of
// 115200 of the STM32 boot loader.
Gravador Gravacao(int Indice, const QString& Porta, const QString& Arquivo, bool BaixaVelocidade);

}
