insert or ignore into profiles (id,title) values (1,'Dark');
insert or ignore into profiles (id,title) values (2,'Light');
