#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>

// The rules of the extension page and its features, apart from the window:
// each takes what the user typed or chose, checks it, writes the working copy
// and queues the extension's builder (web flag 0). "false" means refused:
// the page then shows the stored value again.
namespace RegrasRamal {

// Previous or next extension in view. On the compact models (0x10, 0x20,
// 0x25) extensions that are not valid are skipped; a search never goes below
// index 0 (it wraps to the last extension).
quint16 ProximoRamal(const TContextoComandos& C, quint16 Atual, bool Avancar);

// The category combo item: for a day or night period the highest flag set in
// it (0 when none); for the general one the day category when it equals the
// night one, else 9 ("Nenhuma").
int CategoriaExibida(const TRRamal& Ramal, quint8 Periodo);
// Choosing category item 0-9 ("Nenhuma" = 9) for the period. Item 7 is
// refused for the programmer extension ("Este Ramal não pode ser configurado
// como Porteiro Zet5") and fixes the hot line to the attendant unless it
// goes to an extension.
bool AlteraCategoria(TContextoComandos& C, quint16 Ramal, quint8 Periodo, int Item);

// Flash time 100-2000 ms (code 57); the same value does nothing.
bool AlteraTempoFlash(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// Door-sensor delay 0-255 s (code 56).
bool AlteraRetardoSensor(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// Flexible number (code 55): an empty or too long text puts back and queues
// the stored number again; above the model's limit: "Valor máximo " + limit.
bool AlteraNumeroFlexivel(TContextoComandos& C, quint16 Ramal, const QString& Texto);

// Boss/secretary: empty clears the pair both ways; the extension itself, an
// invalid one or a partner already paired are refused.
bool AlteraChefeSecretaria(TContextoComandos& C, quint16 Ramal, const QString& Texto);

// Hot-line kind 0-9: the programmer extension is refused ("Este Ramal não
// pode ser configurado com HotLine!"); 0, 1 and 4 are stored at once; 8 and 9
// only show their message; the others wait for the destination.
bool AlteraTipoHotLine(TContextoComandos& C, quint16 Ramal, int Tipo);
// The destination of kind 2, 3, 5, 6 or 7, checked by kind.
bool AlteraDestinoHotLine(TContextoComandos& C, quint16 Ramal, int Tipo, const QString& Texto);

// Padlock password: exactly four digits that differ from the stored one
// (code 161).
bool AlteraSenhaCadeado(TContextoComandos& C, quint16 Ramal, const QString& Texto);
// Door-lock password 1 or 2: four digits, or empty to remove it (stored 0).
bool AlteraSenhaFechadura(TContextoComandos& C, quint16 Ramal, int Fechadura, const QString& Texto);

// Forwarding combo item: 0 "Desativado" (clears the destination), 1 "Sempre",
// 2 "Se ocupado", 3 "Externo"; code 165 queued at once.
void AlteraModoDesvio(TContextoComandos& C, quint16 Ramal, int Item);
// Forwarding destination typed for the mode in use: an external number of at
// least 3 digits, or a valid extension. The packet is queued also after a
// refused entry; false then.
bool AlteraDestinoDesvio(TContextoComandos& C, quint16 Ramal, const QString& Texto);

// Alarm clock (code 167), hour and minute as typed, two digits each. A mode
// chosen (combo item 0-4): "Desativado" stores 255 as mode, hour and minute;
// another mode is stored with the time once both parts are typed. The time
// left: a blank part, or the stored hour and minute, store nothing; any other
// time is stored with the combo's mode. True when stored and queued.
bool AlteraModoDespertador(TContextoComandos& C, quint16 Ramal, int Item, const QString& Hora, const QString& Minuto);
bool AlteraHoraDespertador(TContextoComandos& C, quint16 Ramal, int Item, const QString& Hora, const QString& Minuto);

// "Recebe Difusão" is refused to door phones ("Porteiros Eletrônicos nao
// podem receber difusão de mensagens.").
bool AlteraRecebeDifusao(TContextoComandos& C, quint16 Ramal, bool Marcado);

// The "Ramal Flexivel:" navigation field: the index of the typed logical
// number, or -1 (the field puts the current number back) when no extension
// has it; a group number is refused the same way.
int RamalNavegacao(const TContextoComandos& C, const QString& Texto);

// "Sub-rotas:" as shown: "%2.2d," for each trunk the extension may use.
QString TextoSubRotas(const TRProgramacoes& Edicao, quint16 Ramal);
// The typed sub-routes (code 51). With no trunk the text is emptied and
// "Erro dados sub-rotas incorrestos.\r\nEx: 01,02,08,09,12,13..." is shown;
// an unreadable number shows its failure, then that same error.
bool AlteraSubRotas(TContextoComandos& C, quint16 Ramal, QString& Texto);

// Category type combo (0 "Geral", 1 "Diurna", 2 "Noturna"): stored, nothing
// queued. Answers the category item to show, or -1 to leave the combo as it
// is (a period with no category set).
int AlteraTipoCategoria(TContextoComandos& C, quint16 Ramal, quint8 Tipo);

// The radio buttons of " Tipo de Telefone ".
enum class TipoTelefone : quint8 {
    Normal, Identificador, IdEspecial, Fax, Modem, Internet, Alarme, SensorNF, SensorNA
};
// The type shown, first match wins: Internet, Modem, Fax, Identific.,
// Id. Espec., Alarme/Alerta, the two door sensors, else Normal.
TipoTelefone TipoTelefoneExibido(const TRRamal& Ramal);
bool SensorPorta(TipoTelefone Tipo);
// Choosing a type (code 56): a door sensor needs firmware 3.14 on, not 5.01
// to 5.14 ("Recurso disponível apenas apartir das versões 3.14 e 5.15 das
// Centrais"); the other type flags are cleared.
bool AlteraTipoTelefone(TContextoComandos& C, quint16 Ramal, TipoTelefone Tipo);

// The flash-time and sensor-delay edits: a door sensor shows "330" in the
// disabled flash edit and its delay (330 as "0"); other types the flash time
// and a disabled "0" delay.
struct TExibicaoFlash {
    QString Flash;
    bool FlashHabilitado = true;
    QString Retardo;
    bool RetardoHabilitado = false;
};
TExibicaoFlash ExibicaoFlash(const TRRamal& Ramal);

// The check boxes under "Bloqueios" and the executive route. The four
// permission-type blocks store the inverse of the box (code 52); the
// door-lock block needs the door-sensor firmware (code 52); the executive
// route is stored as ticked (code 51).
enum class Bloqueio : quint8 { Celular, Cobrar, PrefixosPadrao, PrefixosProg };
bool BloqueioMarcado(const TRRamal& Ramal, Bloqueio Qual);
void AlteraBloqueio(TContextoComandos& C, quint16 Ramal, Bloqueio Qual, bool Marcado);
bool AlteraBloqueioFechadura(TContextoComandos& C, quint16 Ramal, bool Marcado);
void AlteraRotaExecutiva(TContextoComandos& C, quint16 Ramal, bool Marcado);

// "Não Perturbe do Ramal", "Noturno do Ramal", "Cadeado Eletrônico".
enum class Opcao : quint8 { NaoPerturbe, Noturno, Cadeado };
void AlteraOpcao(TContextoComandos& C, quint16 Ramal, Opcao Qual, bool Marcado);
// Ring type 0-10: queued when it differs from the stored one.
bool AlteraTipoToque(TContextoComandos& C, quint16 Ramal, int Tipo);
// The permission boxes, codes 32-38 (code 66); 37 is AlteraRecebeDifusao.
bool Permissoes(TContextoComandos& C, quint16 Ramal, int Codigo, bool Marcado);

// A password edit: empty for 0, else the value; a refused entry puts the
// stored value back as "%4.4d".
QString TextoSenha(quint16 Senha);
QString SenhaDeVolta(quint16 Senha);

// The per-extension window starts from what the PBX holds: every feature,
// lock and forwarding setting of the live record's extensions (from
// fbCobrar to fsDesvioExterno) is copied into the working copy.
void CopiaRecursosVivos(const TRPabx& Vivo, TRProgramacoes& Edicao);

// Forwarding combo item of a mode (0xF0 0, 0x00 1, 0x10 2, 0x30 3; -1 for
// any other: the combo stays as it was) and its destination edit.
int ItemDesvio(quint8 TipoDesvio);
QString TextoDestinoDesvio(const TContextoComandos& C, quint16 Ramal, bool& Habilitado);
// "Camera:": with video boards (fbNumPlacas) empty for 255, else the camera
// from 1; without them empty and disabled.
QString TextoCamera(const TRProgramacoes& Edicao, quint16 Ramal, bool& Habilitado);
// MostraHotLine: the destination of kinds 2 and 7 as a logical number, 3 as
// the group number from 61, 5 and 6 as "%2.2d"; other kinds empty and
// disabled.
QString TextoDestinoHotLine(const TContextoComandos& C, quint16 Ramal, bool& Habilitado);

}
