#pragma once
#include <QIcon>

// The pictures of the terminal window's lists, drawn once per size: each
// image index of the indicators gets a colour and a mark.
enum class TListaIcones { Troncos, Ramais, Cameras, Funcoes, Discagem };
QIcon IconeTerminal(TListaIcones Lista, int Imagem, int Tamanho);
