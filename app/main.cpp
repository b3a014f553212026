#include "app/App.h"

int main(int argc, char** argv) {
    app::App game;
    return game.Main(argc, argv);
}
