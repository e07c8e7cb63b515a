#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>

// The extension part of the command catalogue: one builder per setting of an
// extension (index 0-743 of the working copy). Each reads the extension's
// record, builds the packet and queues it with a readable description; with
// the web flag 1 it queues on the web list and copies the fields it sent into
// the live record. A failure is shown with the builder's own text and queues
// nothing.

// Periodo: 48 general, 49 day (1), 50 night (2); any other value is general.
void EfeProgRamalCategoria(TContextoComandos& C, quint16 Indice, quint8 Periodo, quint8 Web);
void EfeProgRamalSubRotas(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalRotaExecutiva(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalBloqueioCelular(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalBloqueioCobrar(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalBloqueioPrefixosPadrao(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalBloqueioPrefixosProg(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalBloqueioFechadura(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalChefeSecretaria(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalHotLine(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalNumeroFlexivel(TContextoComandos& C, quint16 Indice, quint8 Web);
// The change-list text of an extension's logical number, whoever queues it
// (the extension page, the numbering dialog, the reprogramming): the extension
// named, as everywhere in the list, by its number in the working copy.
QString DescricaoNumeroFlexivel(const TContextoComandos& C, quint16 Indice);
void EfeProgRamalTipoTelefone(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalTempoFlash(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalUsuario(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalMultiUsuario(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalCamera(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoCaptura(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoVideo(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoDifusao(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoVoiceMail(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoIntercalacao(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoRecebeDifusao(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalPermissaoCaixaPostal(TContextoComandos& C, quint16 Indice, quint8 Web);

// Extension commands (codes 160-169): their parameter never holds the fixed
// number; with the installed flag the packet carries the extension index, and
// they never restart the PBX.
void EfeProgRamalTipoToque(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalSenha(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalCadeado(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalNoturno(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalNaoPerturbe(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalDesvio(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalDespertador(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalSenhaFech1(TContextoComandos& C, quint16 Indice, quint8 Web);
void EfeProgRamalSenhaFech2(TContextoComandos& C, quint16 Indice, quint8 Web);

// Ring type 0-10 as the pages and descriptions name it; empty for others.
QString NomeTipoToque(quint8 Tipo);
// Alarm-clock combo item 0-4 ("Desativado" .. "Todos os dias").
QString NomeDespertador(int IndiceCombo);
// Door sensors and the door-lock block need firmware 3.14 on, except 5.01 to
// 5.14.
bool FirmwareAceitaSensorPorta(const QString& VersaoSoftware);
// The door-sensor delay as sent and shown: 330 means none and reads "0".
QString RetardoSensor(quint16 TempoFlash);
