// The run a desktop timer starts while the game is closed: the due reminders shown, nothing else.
#pragma once

// Exit status 0, also when there is nothing to show or the game itself is running (it shows them then).
int ShowDueReminders();
