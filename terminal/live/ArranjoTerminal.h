#pragma once
#include <QString>
#include <QtGlobal>

// What the operator terminal window decides without drawing: icon captions
// by order, list or icon views, the blink cycle and the panel arrangement.

// Orders of the icons (TRQor::OrdenarIcones).
enum : quint8 {
    OrdemNumerica = 4,
    OrdemAlfabetica = 5,
    OrdemNumericaSemNomes = 6,
    OrdemAlfabeticaSemNumeros = 7,
};
// Views (TRQor::MostrarIcones).
enum : quint8 { VistaIcones = 0, VistaLista = 1, VistaAutomatica = 2 };

// The alphabetic orders sort by caption; the numeric ones by index.
bool OrdemPorLegenda(quint8 Ordem);
// An extension's caption from its number text and its name (an empty name
// gives the number alone).
QString LegendaRamal(quint8 Ordem, const QString& Numero, const QString& Nome);
// A trunk's or camera's caption: n is the index + 1 on two digits; an empty
// name gives n alone.
QString LegendaNumerada(quint8 Ordem, int Indice, const QString& Nome);

// Whether a list shows as a list (else as icons). Automatic: trunks as a list
// above 7, extensions from 50, cameras always.
bool TroncosEmLista(quint8 Vista, int Quantidade);
bool RamaisEmLista(quint8 Vista, int Quantidade);
bool CamerasEmLista(quint8 Vista);

// Steps of the blink counter (one per 300-ms status tick).
inline constexpr int PassosPisca = 5;
// The image to paint at blink step Passo (0-4) for an icon whose state image
// is Imagem; -1 leaves the icon as painted. Image 2 blinks with 0 on every
// icon, image 7 with 6 on the extensions.
int ImagemPiscando(quint8 Imagem, int Passo, bool Ramal);

// The eight panels the "Exibir" menu shows or hides.
struct TPaineisTerminal {
    bool Ramais = true;
    bool Troncos = true;
    bool Teclado = true;
    bool Funcoes = true;
    bool Cameras = true;
    bool Mensagens = true;
    bool Discagem = true;
    bool Video = true;
    bool operator==(const TPaineisTerminal&) const = default;
};

// Which areas show and how big they are. A size of 0 means the part fills
// what is left; a part not shown has size 0 too.
struct TArranjoTerminal {
    bool Geral = false;         // left area
    bool Func = false;          // right area
    bool RalTco = false;        // extensions and trunks
    bool MsgCam = false;        // cameras and messages
    int AlturaMsgCam = 0;       // 120 below RalTco when both show
    int LarguraTroncos = 0;     // 100 left of the extensions when both show
    int AlturaMensagens = 0;    // 60 below the cameras when both show
    bool TecVideo = false;      // keypad and video
    bool FuncDisc = false;      // functions and direct dial
    int AlturaTecVideo = 0;     // 300 above FuncDisc, 160 when only one of keypad and video
    int AlturaTeclado = 0;      // 160 above the video when both show
    int AlturaDiscagem = 0;     // 100 below the functions when both show
    bool operator==(const TArranjoTerminal&) const = default;
};
TArranjoTerminal OrganizaPaineis(const TPaineisTerminal& Paineis);
