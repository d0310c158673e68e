#pragma once

// "WOULD YOU LIKE TO EXIT ? Y/N": records the answer in menu_key and activity_key.
void confirm_exit();
