BG:3
0448 0576 0320 0448 0002 0001 0000 0000 0000 0000
Data/ECR_Def/Eastgate/ChkIcon/Wine.bmp 
 
 
