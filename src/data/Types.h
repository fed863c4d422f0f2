// Enumerations shared by the board, the screens and the data manager.
#pragma once

enum class Grade { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
enum class BlockShape { Squre = 0, Jigsaw = 1 };
enum class GameMode { Stage = 0, Rank = 1 };
enum class GameType { New = 0, Ing = 1 };
enum class Menu { Ing = 0, Complete = 1, Versus = 2, Settings = 3, Max = 4 };
enum class SCENE { Title = 0, Main = 1, Game = 2 };
enum class DIRECTION { East = 0, West = 1, South = 2, North = 3 };
